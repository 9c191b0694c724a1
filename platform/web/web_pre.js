// Runs inside the program's module before main(): keeps the data folder (/data: the save
// database and the analytics log) in IndexedDB, so that it outlives the tab.
(function () {
  var dataDir = '/data';
  var saving = false;
  var again = false;

  // Reads the folder back from IndexedDB before main() opens the save.
  function mountDataFolder() {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('olfactra-data');
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('olfactra: the saved game could not be read from IndexedDB (' + err +
                     '); this visit starts afresh and may not be kept');
      }
      removeRunDependency('olfactra-data');
    });
  }

  // Writes the folder through to IndexedDB; a call during a write queues one more after it.
  Module.olfactraSave = function () {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    Module.olfactraSaving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.error('olfactra: the game could not be saved to IndexedDB: ' + err);
      if (again) {
        again = false;
        Module.olfactraSave();
        return;
      }
      Module.olfactraSaving = false;
      Module.olfactraSaves = (Module.olfactraSaves || 0) + 1;
    });
  };

  if (!Module.preRun) Module.preRun = [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(mountDataFolder);
})();
