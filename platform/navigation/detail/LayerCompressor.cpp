/*
 * Meets Detour's compressor interface with a length-checked memcpy in each direction, so packing
 * and unpacking a layer give back the same bytes at the same size, and hands out one shared
 * instance.
 */
#include "platform/navigation/detail/LayerCompressor.h"

#include <DetourTileCacheBuilder.h>

#include <cstring>

namespace ash::navdetail {

namespace {

struct CopyCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        // Refused before anything is written, so a destination that is too short keeps its bytes
        // and the reported size stays unset.
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

}  // namespace

dtTileCacheCompressor* LayerCompressor() {
    // Made on the first call and kept until the program ends; callers borrow the pointer and must
    // not delete it.
    static CopyCompressor c;
    return &c;
}

}  // namespace ash::navdetail
