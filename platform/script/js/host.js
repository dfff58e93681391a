// The object "Host" over its bridge: members found without regard to case (each name
// resolved once), arguments handed over as positional texts.
(function (bridge, unknownMember) {
    "use strict";
    function two(n) { return (n < 10 ? "0" : "") + n; }
    function text(value) {
        if (typeof value === "string")
            return value;
        if (value === undefined || value === null)
            return "";
        if (value === true)
            return "True";
        if (value === false)
            return "False";
        if (value instanceof Date) {
            var day = value.getFullYear() + "-" + two(value.getMonth() + 1) + "-" + two(value.getDate());
            if (value.getHours() || value.getMinutes() || value.getSeconds())
                day += " " + two(value.getHours()) + ":" + two(value.getMinutes()) + ":" + two(value.getSeconds());
            return day;
        }
        return String(value);
    }
    var members = Object.create(null);
    members.ALERT = function (a) { if (arguments.length === 1) bridge.Alert(text(a)); };
    members.CREATEOBJECT = function (a) { return arguments.length === 1 ? bridge.CreateObject(text(a)) : undefined; };
    members.ECHO = function (a) { if (arguments.length === 1) bridge.Echo(text(a)); };
    members.READTEXT = function (a) { return arguments.length === 1 ? bridge.ReadText(text(a)) : undefined; };
    members.WRITETEXT = function (a, b) { if (arguments.length === 2) bridge.WriteText(text(a), text(b)); };
    members.SET = function (a, b, c) {
        if (arguments.length === 3)
            bridge.Set(text(a), text(b), c);
        else if (arguments.length === 2)
            bridge.Set("", text(a), b);
    };
    var call = bridge.Call; // the busiest member, looked up once
    members.CALL = function (a, b, c, d, e, f) {
        return call(text(a), text(b), text(c), text(d), text(e), text(f));
    };
    function unknown(name) { return unknownMember.replace("%1", function () { return name; }); }
    function describe() { return "[object Host]"; }
    var resolved = Object.create(null);
    return new Proxy({}, {
        get: function (target, name) {
            if (typeof name === "symbol")
                return undefined;
            var member = resolved[name];
            if (member)
                return member;
            member = members[name.toUpperCase()];
            if (member)
                return (resolved[name] = member);
            if (name === "toString" || name === "valueOf")
                return describe;
            throw new TypeError(unknown(name));
        },
        set: function (target, name) { throw new TypeError(unknown(String(name))); },
        deleteProperty: function () { return false; },
        defineProperty: function () { return false; }
    });
})
