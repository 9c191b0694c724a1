// The page's side of platform/web/web_page.cpp: hooks the page (app/web/index.html) and
// web_pre.js set on Module.
mergeInto(LibraryManager.library, {
  // SDL's audio calls these from its own inline JavaScript without declaring them, so they are
  // pulled in here, by a function that is always linked.
  olfactra_page_first_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  olfactra_page_first_frame: function () {
    if (Module.olfactraFirstFrame) Module.olfactraFirstFrame();
  },
  olfactra_page_save: function () {
    if (Module.olfactraSave) Module.olfactraSave();
  },
  // While the page is hidden its sound device stops too, rather than mixing silence.
  olfactra_page_sound_paused: function (paused) {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (paused && audio.state === 'running') audio.suspend();
    if (!paused && audio.state === 'suspended') audio.resume();
  },
  olfactra_page_exit: function (status) {
    if (Module.olfactraExit) Module.olfactraExit(status);
  },
});
