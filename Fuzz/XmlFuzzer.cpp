// A document in the data folder and a run of edits on it, every name, value and root path taken
// from the input (root paths are XPath expressions).
#include "Fuzz/FuzzSupport.h"
#include "GameUtils/Scripts/Utils/VLXmlHandler.h"

#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>

using namespace Velmora::GameUtils;

namespace {
// Draws one element from the input: a root path that is empty or "/" plus up to 48 characters, a
// name, and zero to three attributes.
VLXmlElement Element(FuzzedDataProvider& in) {
    std::string rootPath = in.ConsumeBool() ? "" : "/" + in.ConsumeRandomLengthString(48);
    std::string name = in.ConsumeRandomLengthString(24);
    std::vector<VLXmlAttribute> attributes;
    for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) {
        auto type = static_cast<VLAttributeType>(in.ConsumeIntegralInRange(0, 3));
        // Drawn in its own statement: C++ leaves the evaluation order of function arguments open,
        // so two draws in one call could read the same input differently under another compiler.
        std::string attributeName = in.ConsumeRandomLengthString(16);
        attributes.emplace_back(attributeName, type, in.ConsumeRandomLengthString(32));
    }
    return {rootPath, name, attributes};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    FuzzedDataProvider in(data, size);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // UpdateDocument works on the file of the same name.
    std::ofstream(Fuzz::DataFolder() / "fuzz.xml", std::ios::binary | std::ios::trunc)
        << in.ConsumeRandomLengthString(4096);
    VLXmlHandler::UpdateDocument("fuzz.xml", [&in](pugi::xml_document& document, pugi::xml_node root) {
        // An exhausted provider keeps returning the lowest value of a range, so without the check
        // on remaining bytes the loop would go on creating nameless elements.
        for (int n = in.ConsumeIntegralInRange(0, 8); n > 0 && in.remaining_bytes() > 0; --n) {
            VLXmlElement element = Element(in);
            switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0:
                VLXmlHandler::CreateElement(document, root, element, in.ConsumeBool());
                break;
            case 1: {
                // Only the attributes of this second element are used.
                VLXmlElement update = Element(in);
                VLXmlHandler::UpdateElement(document, root, element, update.attributes, in.ConsumeBool(),
                                            in.ConsumeBool());
                break;
            }
            case 2:
                VLXmlHandler::DeleteNode(root, element);
                break;
            default:
                VLXmlHandler::SetAttributes(VLXmlHandler::GetExistingNode(root, element), element.attributes);
            }
        }
    });
    return 0;
}
