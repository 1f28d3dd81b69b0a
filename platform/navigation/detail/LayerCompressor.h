#pragma once
/// Internal to the navigation seam: tile layers are kept uncompressed (a plain copy); the
/// tile cache asks for a compressor anyway. Stateless, so every thread may share it.

struct dtTileCacheCompressor;

namespace ash::navdetail {

dtTileCacheCompressor* LayerCompressor();

}  // namespace ash::navdetail
