#pragma once

// Everything a record needs for its JSON form. A record declares two members:
//
//     struct Note {
//         UUID id;
//         std::string title;
//         std::optional<Date> due;            // absent: no key; missing or null reads as absent
//         std::vector<std::string> tags;
//         Kind kind;                          // an enumeration with rawValues(Kind), written as its raw text
//
//         void encode(Encoder& encoder) const {
//             auto c = encoder.container();   // keys in the order encoded
//             c.encode("id", id);
//             c.encode("title", title);
//             c.encodeIfPresent("due", due);
//             c.encode("tags", tags);
//             c.encode("kind", kind);
//         }
//         static Note decode(const Decoder& decoder) {
//             auto c = decoder.container();   // missing key: keyNotFound; null: valueNotFound; paths build themselves
//             return Note{c.decode<UUID>("id"), c.decode<std::string>("title"), c.decodeIfPresent<Date>("due"),
//                         c.decode<std::vector<std::string>>("tags"), c.decode<Kind>("kind")};
//         }
//     };
//
//     JSONEncoder encoder({.sortedKeys = true, .escapesSlashes = false});
//     std::string text = encoder.encode(note);
//     Note back = JSONDecoder().decode<Note>(text);
//
// Built in: bool, every integer type, double, float (written with its own shortest digits), std::string,
// std::optional, std::vector, std::map and std::unordered_map with text keys, JSONValue, UUID, Date, URL, Data, and
// enumerations with text raw values (Coding.hpp). Unions use the one-key coding of UnionCoding.hpp; `Hasher` and
// `hashValues` hash fields in order. Types that cannot have members specialise `Coding<T>`. A record whose coding is a
// plain list of fields lists them once in a field table instead (FieldTable.hpp).

#include <Platform/Foundation/Base64.hpp>
#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/CodingPath.hpp>
#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/JSONCodingOptions.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/Foundation/UUID.hpp>
#include <Platform/Foundation/UnionCoding.hpp>
