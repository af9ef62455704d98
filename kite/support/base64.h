#pragma once

namespace kite {

// Decodes base64 text. On success *out holds a new[]-allocated buffer the caller deletes with
// delete[], and the number of decoded bytes is returned; on error *out is null and 0 is returned.
// Characters outside the alphabet are skipped; "=" ends the data.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

} // namespace kite
