// The poll that the loops and functions of a script call (ScriptPolls.h). They count their turns
// and calls, and poll every so many; the program is asked after 10 ms of the clock at the soonest.
(function (global, bridge) {
    "use strict";
    var clock = Date.now, next = 0;
    function define(name, value) {
        Object.defineProperty(global, name, { value: value, writable: true, enumerable: false });
    }
    define("__zidoCalls", 64);
    define("__zidoLoop", 0);
    define("__zidoPoll", function () {
        global.__zidoCalls = 64;
        if (clock() < next)
            return true;
        var go = bridge.Poll();
        next = clock() + 10;
        return go;
    });
})
