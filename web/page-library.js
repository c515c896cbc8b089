// What the game's JavaScript asks of the page (web/page.js), linked into the game for the page.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas at this many pixels per CSS pixel: the page's choice, which stays below
  // the device's ratio where that ratio would cost frames (page.js, pixelRatio).
  emscripten_get_device_pixel_ratio: function () {
    return Module['frostpeakPixelRatio'] ? Module['frostpeakPixelRatio']() : devicePixelRatio;
  },
});
