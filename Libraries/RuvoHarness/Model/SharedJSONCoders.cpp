/*
 * Holds one JSON encoder and one JSON decoder for the whole process, each built on its first use.
 */
#include <RuvoHarness/Model/SharedJSONCoders.hpp>

namespace RuvoHarness {

const Platform::Foundation::JSONEncoder& defaultJSONEncoder() {
    // The options are set before construction because the encoder is const; a local static is
    // initialised thread-safely.
    static const Platform::Foundation::JSONEncoder encoder([] {
        Platform::Foundation::JSONEncodingOptions options;
        options.sortedKeys = true;
        options.escapesSlashes = false;
        return options;
    }());
    return encoder;
}

const Platform::Foundation::JSONDecoder& defaultJSONDecoder() {
    static const Platform::Foundation::JSONDecoder decoder;
    return decoder;
}

} // namespace RuvoHarness
