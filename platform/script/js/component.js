// A component over its bridge: each read of a sub-component gives a new object; properties
// are read and written through the bridge, which knows their names.
(function (bridge) {
    "use strict";
    function describe() { return "[object Component]"; }
    function make(handle) {
        return new Proxy({}, {
            get: function (target, name) {
                if (typeof name === "symbol")
                    return undefined;
                var child = bridge.Child(handle, name);
                if (child >= 0)
                    return make(child);
                if (name === "toString" || name === "valueOf")
                    return describe;
                return bridge.Get(handle, name);
            },
            set: function (target, name, value) {
                bridge.Put(handle, String(name), value);
                return true;
            },
            deleteProperty: function () { return false; },
            defineProperty: function () { return false; }
        });
    }
    return make(0);
})
