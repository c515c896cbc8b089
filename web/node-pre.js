// Under node the game reads the process's environment (HOME, XDG_DATA_HOME for its data
// directory) as the desktop game does, not the page's stand-in values.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
