#pragma once

namespace Velmora::GameUtils {

// Which namespace an XML attribute written by VLXmlHandler goes in.
enum class VLAttributeType { None = 0, Android = 1, Xmlns = 2, Tools = 3 };

} // namespace Velmora::GameUtils
