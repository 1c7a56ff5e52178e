// Under Node: the program sees the process's environment (XDG_DATA_HOME and the like), as a
// native program does.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
    if (typeof process === 'object' && typeof ENV === 'object')
        Object.assign(ENV, process.env);
}]);
