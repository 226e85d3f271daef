// A small embed script for Flash movies: it replaces an element of the page by an
// <object> element that names the movie, its size, parameters and attributes, and it adds
// style rules to the page. It offers the two calls the wrapper page makes.
var swfobject = (function () {
    "use strict";

    var pending = [];
    var ready = false;

    function whenReady(work) {
        if (ready || document.readyState === "complete" || document.readyState === "interactive")
            work();
        else
            pending.push(work);
    }

    document.addEventListener("DOMContentLoaded", function () {
        ready = true;
        while (pending.length > 0)
            pending.shift()();
    }, false);

    function createObject(url, width, height, params, attributes) {
        var object = document.createElement("object");
        object.setAttribute("type", "application/x-shockwave-flash");
        object.setAttribute("data", url);
        object.setAttribute("width", width);
        object.setAttribute("height", height);
        var name;
        for (name in attributes) {
            if (Object.prototype.hasOwnProperty.call(attributes, name))
                object.setAttribute(name, attributes[name]);
        }
        var movie = document.createElement("param");
        movie.setAttribute("name", "movie");
        movie.setAttribute("value", url);
        object.appendChild(movie);
        for (name in params) {
            if (!Object.prototype.hasOwnProperty.call(params, name))
                continue;
            var param = document.createElement("param");
            param.setAttribute("name", name);
            param.setAttribute("value", params[name]);
            object.appendChild(param);
        }
        return object;
    }

    return {
        // Replaces the element with the id by the movie's <object>. The version and the
        // express install are accepted for compatibility; the player is the platform's.
        embedSWF: function (url, elementId, width, height, version, expressInstall, flashvars, params,
                            attributes) {
            whenReady(function () {
                var element = document.getElementById(elementId);
                if (!element)
                    return;
                var object = createObject(url, width, height, params || {}, attributes || {});
                if (flashvars) {
                    var vars = [];
                    for (var key in flashvars) {
                        if (Object.prototype.hasOwnProperty.call(flashvars, key))
                            vars.push(encodeURIComponent(key) + "=" + encodeURIComponent(flashvars[key]));
                    }
                    var param = document.createElement("param");
                    param.setAttribute("name", "flashvars");
                    param.setAttribute("value", vars.join("&"));
                    object.appendChild(param);
                }
                var container = document.createElement("div");
                container.setAttribute("id", elementId);
                container.appendChild(object);
                element.parentNode.replaceChild(container, element);
            });
        },
        // Adds the rule "selector { declarations }" to the page.
        createCSS: function (selector, declarations) {
            whenReady(function () {
                var style = document.createElement("style");
                style.setAttribute("type", "text/css");
                style.appendChild(document.createTextNode(selector + " { " + declarations + " }"));
                document.getElementsByTagName("head")[0].appendChild(style);
            });
        }
    };
}());
