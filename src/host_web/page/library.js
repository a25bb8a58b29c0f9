// The page's side of src/host_web/page.h: each call forwards to the page's
// script (page.js), which the page hands over as Module.quobblePage.
mergeInto(LibraryManager.library, {
  quobble_page_attach: function (host) {
    Module.quobblePage.attach(host);
  },
  quobble_page_present: function (rgba) {
    Module.quobblePage.present(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
  },
  quobble_page_place_canvas: function (left, top, width, height) {
    Module.quobblePage.placeCanvas(left, top, width, height);
  },
  quobble_page_audio_queued: function () {
    return Module.quobblePage.audioQueued();
  },
  quobble_page_audio_push: function (samples, frames) {
    var first = samples >> 1;
    Module.quobblePage.audioPush(HEAP16.subarray(first, first + frames * 2));
  },
  quobble_page_fatal: function (message) {
    // One Latin-1 character per byte, as the desktop programs show it.
    var text = '';
    for (var at = message; HEAPU8[at] !== 0; ++at) text += String.fromCharCode(HEAPU8[at]);
    Module.quobblePage.fatal(text);
  },
  quobble_page_scene: function (folder) {
    Module.quobblePage.scene(UTF8ToString(folder));
  },
  quobble_page_ended: function () {
    Module.quobblePage.ended();
  },
});
