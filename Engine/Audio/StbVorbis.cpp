// The Vorbis decoder's implementation, compiled once (Debian's libstb-dev ships it as a header).
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>
