// The sequential file reader: items read as texts, numbers and true/false in
// an order the input chooses, until the data is used up.
#include "logstore/SeqFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray input = zr::fuzz::bytes(data, size);
    const int order = zr::fuzz::choice(input, 256);
    zr::SeqReader in(input);
    for (int i = 0; !in.atEnd(); ++i) {
        switch ((order >> (2 * (i % 4))) & 3) {
        case 0: if (!in.next()) return 0; break;
        case 1: if (!in.number()) return 0; break;
        case 2: if (!in.boolean()) return 0; break;
        default: if (!in.nextSpan()) return 0; break;
        }
    }
    return 0;
}
