#pragma once

#include <cstddef>
#include <string>

namespace kite {

class KTDictionary;
class KTArray;

// XML property lists <-> engine containers. Strings, numbers and booleans
// become KTString values; dates and data are left out.

// A new dictionary owned by the caller, or null when the bytes are not a
// property list whose top value is a dictionary.
KTDictionary* ktPlistDictionaryFromXML(const char* data, size_t length);
// The same for a top-level array.
KTArray* ktPlistArrayFromXML(const char* data, size_t length);
// The dictionary as an XML property list (KTString, KTDictionary and KTArray
// values; anything else left out).
std::string ktPlistXMLFromDictionary(KTDictionary* dict);

} // namespace kite
