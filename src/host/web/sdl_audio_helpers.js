// The page helpers SDL's audio calls from its own script snippets: built from source rather than as the
// compiler's port, SDL does not ask the linker for them, so the web platform keeps them in by this one
// empty function's dependencies.
mergeInto(LibraryManager.library, {
  vantorel_keep_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  vantorel_keep_sdl_audio_helpers: function() {},
});
