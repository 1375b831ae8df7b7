# Desktop sources the browser's platform layer (Engine/Platform/Web*) stands in for: HTTP goes
# through the browser's fetch, the device is described by what the browser tells, and the CJK
# font is fetched when a text needs it; the page has no system fonts to look up.
list(FILTER ENGINE_SOURCES EXCLUDE REGEX
     "/Engine/Net/HttpClient\\.cpp$|/Engine/Device/HardwareInfo\\.cpp$|/Engine/Render/FontSource\\.cpp$|/Engine/Render/SystemFonts\\.cpp$")
