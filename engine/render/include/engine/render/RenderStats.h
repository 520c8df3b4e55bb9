#pragma once

namespace engine {

// Figures of the last rendered frame.
struct RenderStats {
    int cameras = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int drawCalls = 0;
    int instancedDraws = 0; // draw calls that drew more than one renderer
    int triangles = 0;
    int particles = 0;
    // CPU milliseconds of the renderer's own submission: culling, sorting, uniform and buffer
    // updates and draw calls (no swap, no finish).
    double submissionMs = 0;
    // The part of submissionMs spent inside the driver's draw calls. On a software rasteriser
    // (Mesa llvmpipe) vertex shading runs there, on the calling thread; on a GPU it is small.
    double drawCallMs = 0;
    double frameMs = 0; // the whole engine frame, as measured by the caller (overlay)
};

} // namespace engine
