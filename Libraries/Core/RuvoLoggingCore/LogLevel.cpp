/*
 * Stores a log level as a bare integer and checks it on the way back in through `logLevel`, so an
 * unlisted number never becomes an enum value.
 */
#include <RuvoLoggingCore/LogLevel.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <string>

void Platform::Foundation::Coding<RuvoLoggingCore::LogLevel>::encode(Encoder& encoder,
                                                                     RuvoLoggingCore::LogLevel level) {
    encoder.encode(RuvoLoggingCore::rawValue(level));
}

RuvoLoggingCore::LogLevel Platform::Foundation::Coding<RuvoLoggingCore::LogLevel>::decode(const Decoder& decoder) {
    const int raw = decoder.decode<int>();
    // 3 reads as `warning`; 5 yields no level and falls through to the throw.
    if (auto level = RuvoLoggingCore::logLevel(raw)) {
        return *level;
    }
    throw decoder.dataCorruptedError("Cannot initialize LogLevel from invalid Int value " + std::to_string(raw));
}
