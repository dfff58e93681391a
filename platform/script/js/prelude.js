// Library of the form scripts: the names that the designer's action blocks generate calls to.
// "Host" and "Form" are the program's objects.

function alert(msg) { Host.Alert(msg); }

function prompt(msg, def) { return Host.call("prompt", msg, def); }

var window = { alert: alert, prompt: prompt };

function isDefined(value) { return typeof value !== "undefined"; }

function str2num(value) { return isDefined(value) && value !== "" ? parseFloat(value) : 0; }

function HTML2Text(html) { return Host.call("HTML2Text", html); }

// "#rrggbb" to the window's colour "0xbbggrr".
function HTML2Color(colour) {
    colour = String(colour);
    return "0x" + colour.substr(5, 2) + colour.substr(3, 2) + colour.substr(1, 2);
}

// The window's colour (red in the low byte) to "#rrggbb"; a system colour (below 0) has none.
function color2HTML(colour) {
    var n = Math.floor(Number(colour));
    if (!(n >= 0))
        return "";
    var bgr = ("00000" + n.toString(16)).slice(-6);
    return "#" + bgr.substr(4, 2) + bgr.substr(2, 2) + bgr.substr(0, 2);
}

// $("#NAME") addresses the control "_NAME".
function EmuleJQuery(objectId) { this.id = String(objectId).replace("#", "_"); }

EmuleJQuery.prototype.change = function (func) { Host.set(this.id, "change", func); };
EmuleJQuery.prototype.click = function (func) { Host.set(this.id, "click", func); };
EmuleJQuery.prototype.dblclick = function (func) { Host.set(this.id, "dblclick", func); };
EmuleJQuery.prototype.mouseover = function (func) { Host.set(this.id, "mouseover", func); };
EmuleJQuery.prototype.mouseleave = function (func) { Host.set(this.id, "mouseleave", func); };

EmuleJQuery.prototype.css = (function () {
    // A value is never run: a number, true, false or a quoted text stands for itself, any
    // other value is text.
    function literal(value) {
        var text = String(value);
        if (text === "true" || text === "false")
            return text === "true";
        var quoted = /^\s*(['"])((?:\\.|(?!\1)[^\\])*)\1\s*$/.exec(text);
        if (quoted)
            return quoted[2].replace(/\\(.)/g, "$1");
        if (/^\s*[-+]?(0x[0-9a-f]+|(\d+\.?\d*|\.\d+)(e[-+]?\d+)?)\s*$/i.test(text)) {
            var negative = /^\s*-/.test(text);
            var n = Number(text.replace(/^\s*[-+]/, ""));
            return negative ? -n : n;
        }
        return text;
    }
    // The object and the name of a property path such as "font.color".
    function place(id, style) {
        var names = style.split("."), owner = Form[id];
        for (var i = 0; i < names.length - 1; i++)
            owner = owner[names[i]];
        return { owner: owner, name: names[names.length - 1] };
    }
    return function (style, value) {
        if (style == "color") {
            if (isDefined(value)) {
                Host.call("setColor", this.id, HTML2Color(value));
                return;
            }
            return color2HTML(Host.call("getColor", this.id));
        }
        var background = style == "background-color";
        var path = background ? "Color" : style == "x" ? "left" : style == "y" ? "top" : style;
        var target = place(this.id, path);
        if (isDefined(value)) {
            target.owner[target.name] = literal(background ? HTML2Color(value) : value);
            return;
        }
        gvalue = target.owner[target.name];
        if (background || path.toLowerCase() == "font.color")
            gvalue = color2HTML(gvalue);
        return gvalue;
    };
})();

EmuleJQuery.prototype.attr = function (attr, value) {
    if (attr == "src")
        Host.call("loadImage", this.id.substr(1), value);
};

EmuleJQuery.prototype.val = function (value) {
    if (isDefined(value))
        Host.call("setValue", this.id, value);
    else
        return Host.call("getValue", this.id);
};

var gvalue;

function $(objectId) { return new EmuleJQuery(objectId); }

function Action() { }

Action.prototype.exception = function (msg) { Host.call("exception", msg); };
Action.prototype.showDebug = function (msg) { Host.call("showDebug", msg); };
Action.prototype.showForm = function (id) { Host.call("showForm", id); };
Action.prototype.showView = function (id) { Host.call("showView", id); };
Action.prototype.showReport = function (id) { Host.call("showReport", id); };
Action.prototype.setDisplay = function (obj, value) { $("#" + obj).css("visible", value); };
Action.prototype.getDisplay = function (obj) { return $("#" + obj).css("visible") == "True"; };
Action.prototype.getHTTP = function (url) { return Host.call("getHTTP", url); };
Action.prototype.gotoURL = function (url) { Host.call("gotoURL", url); };
Action.prototype.pickListClear = function () { Host.call("pickListClear"); };
Action.prototype.pickListAdd = function (title, value) { Host.call("pickListAdd", title, value); };
Action.prototype.pickListShow = function (title) { return Host.call("pickListShow", title); };
Action.prototype.pickListExist = function (item) { return Host.call("pickListExist", item) == "true"; };
Action.prototype.pickListCount = function () { return Host.call("pickListCount"); };
Action.prototype.onDatasetEvent = function (evt, func) { Host.set("DATASET", evt, func); };
Action.prototype.doDataset = function (action, p1, p2) { Host.call("doDataset", action, p1, p2); };
Action.prototype.infoDataset = function (info) { return Host.call("infoDataset", info); };
Action.prototype.stateDataset = function (state) { return Host.call("stateDataset", state) == "true"; };
// The condition is the column and the operator, joined by a blank ("NAME =").
Action.prototype.fromDataset = function (func, table, field, where, operator, value) {
    return Host.call("fromDataset", func, table, field, where + " " + operator, value);
};
Action.prototype.onFormEvent = function (evt, func) { Host.set("FORM", evt, func); };
Action.prototype.getGlobalVar = function (name) { return Host.call("getGlobalVar", name); };
Action.prototype.setGlobalVar = function (name, value) { return Host.call("setGlobalVar", name, value); };
Action.prototype.setParameter = function (name, value) { return Host.call("setParameter", name, value); };
Action.prototype.getActivePage = function () { return Host.call("getActivePage"); };
Action.prototype.setActivePage = function (page) { return Host.call("setActivePage", page); };

var action = new Action();

// Replaces the first find and looks again from the start until none is left, so that a
// replacement which forms find again with the text around it is replaced again. A replacement
// that holds find itself would never end: it is made once, from left to right. An empty find
// changes nothing.
String.prototype.replaceAll = function (stringToFind, stringToReplace) {
    var text = String(this), find = String(stringToFind), by = String(stringToReplace);
    if (find === "")
        return text;
    if (by.indexOf(find) >= 0)
        return text.split(find).join(by);
    var at = text.indexOf(find);
    while (at >= 0) {
        text = text.substr(0, at) + by + text.substr(at + find.length);
        // the text before the replacement held no find: a new one starts at its last characters
        at = text.indexOf(find, Math.max(0, at - find.length + 1));
    }
    return text;
};

String.prototype.textAfter = function (toFind) {
    var ix = this.indexOf(toFind);
    return ix < 0 ? "" : this.substr(ix + String(toFind).length);
};

String.prototype.textBefore = function (toFind) {
    var ix = this.indexOf(toFind);
    return ix < 0 ? "" : this.substr(0, ix);
};

String.prototype.tagValue = function (tag) {
    return this.textAfter("<" + tag).textAfter(">").textBefore("</" + tag + ">");
};

// "yyyy-mm-dd" or "dd/mm/yyyy"; anything else leaves the date as it is.
Date.prototype.encode = function (src) {
    var text = String(src), parts, date;
    if (text.indexOf("-") >= 0) {
        parts = text.split("-");
        date = new Date(parseInt(parts[0], 10), parseInt(parts[1], 10) - 1, parseInt(parts[2], 10));
    } else if (text.indexOf("/") >= 0) {
        parts = text.split("/");
        date = new Date(parseInt(parts[2], 10), parseInt(parts[1], 10) - 1, parseInt(parts[0], 10));
    }
    return date && !isNaN(date.getTime()) ? date : this;
};

Date.prototype.format = function (fmt) {
    function two(n) { return (n < 10 ? "0" : "") + n; }
    return String(fmt).replaceAll("dd", two(this.getDate())).replaceAll("mm", two(this.getMonth() + 1))
        .replaceAll("yyyy", String(this.getFullYear())).replaceAll("hh", two(this.getHours()))
        .replaceAll("nn", two(this.getMinutes())).replaceAll("ss", two(this.getSeconds()));
};

// A month is a twelfth of a year of 365 days.
Date.prototype.diff = function (otherDate) {
    var ms = this - otherDate, day = 86400000;
    return {
        ms: ms,
        sec: Math.round(ms / 1000),
        min: Math.round(ms / 60000),
        hour: Math.round(ms / 3600000),
        day: Math.round(ms / day),
        month: Math.round(ms / (day * 365 / 12)),
        year: Math.round(ms / (day * 365))
    };
};

String.prototype.noAccents = function () {
    return this.toLowerCase().replace(/[\u00e0-\u00e5]/g, "a").replace(/\u00e6/g, "ae").replace(/\u00e7/g, "c")
        .replace(/[\u00e8-\u00eb]/g, "e").replace(/[\u00ec-\u00ef]/g, "i").replace(/\u00f1/g, "n")
        .replace(/[\u00f2-\u00f6]/g, "o").replace(/\u0153/g, "oe").replace(/[\u00f9-\u00fc]/g, "u")
        .replace(/[\u00fd\u00ff]/g, "y");
};

// Percentages of red, green and blue as "#rrggbb".
function colour_rgb(r, g, b) {
    function part(value) {
        var n = Number(value);
        n = Math.round(Math.min(100, Math.max(0, isNaN(n) ? 0 : n)) * 255 / 100);
        return (n < 16 ? "0" : "") + n.toString(16);
    }
    return "#" + part(r) + part(g) + part(b);
}
