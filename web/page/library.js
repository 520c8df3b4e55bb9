// Functions of the page that the program's C side calls through emscripten.
mergeInto(LibraryManager.library, {
  // The canvas renders at the device's pixel ratio, capped (docs/web.md says why): SDL sizes the
  // canvas's drawing buffer from this.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    var cap = (typeof Module != "undefined" && Module["bladewayMaxPixelRatio"]) || 2.0;
    return Math.min(ratio, cap);
  },
});
