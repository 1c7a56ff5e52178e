// Text that does not stand out from what it is drawn on, and a list's chosen line that does not
// stand out from the list: the page's own check of its colours, in the browser's colours or in
// forced colours. Each text's colour is weighed against the background under it (the first
// opaque one up the tree, with the translucent ones over it laid on), by the WCAG contrast
// ratio: 4.5 for text, 3 for disabled text. In forced colours the browser draws text that it
// adjusts on a plate of its canvas colour, whatever the background says. An expression, evaluated in the page by the browser
// tests; it gives back what falls short, by template, control id and text.
(function () {
    function rgba(css) {
        var m = /rgba?\(([^)]*)\)/.exec(css);
        if (!m)
            return null;
        var p = m[1].split(/[\s,\/]+/).filter(Boolean).map(Number);
        return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1];
    }
    function background(e) {
        var layers = [];
        for (var n = e; n; n = n.parentElement) {
            var c = rgba(getComputedStyle(n).backgroundColor);
            if (c && c[3] > 0) {
                layers.push(c);
                if (c[3] >= 1)
                    break;
            }
        }
        var under = [255, 255, 255, 1];
        for (var i = layers.length - 1; i >= 0; --i) {
            var a = layers[i][3];
            under = [0, 1, 2].map(function (k) { return layers[i][k] * a + under[k] * (1 - a); })
                .concat([1]);
        }
        return under;
    }
    function luminance(c) {
        var v = [0, 1, 2].map(function (k) {
            var s = c[k] / 255;
            return s <= 0.03928 ? s / 12.92 : Math.pow((s + 0.055) / 1.055, 2.4);
        });
        return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
    }
    function ratio(a, b) {
        var la = luminance(a), lb = luminance(b);
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
    }
    function where(e, text) {
        return (e.closest('[data-template]') || {dataset: {template: 'page'}}).dataset.template
            + ':' + ((e.closest('.nv-control') || {dataset: {}}).dataset.id) + ' '
            + JSON.stringify(text.trim().slice(0, 20));
    }
    var canvas = null;
    if (matchMedia('(forced-colors: active)').matches) {
        var probe = document.createElement('div');
        probe.style.backgroundColor = 'Canvas';
        document.body.appendChild(probe);
        canvas = rgba(getComputedStyle(probe).backgroundColor);
        probe.remove();
    }
    var short = [];
    document.querySelectorAll('body *').forEach(function (e) {
        if (!e.getClientRects().length || e.closest('.nv-live'))
            return;
        var s = getComputedStyle(e);
        if (s.visibility === 'hidden')
            return;
        var text = Array.from(e.childNodes).filter(function (n) { return n.nodeType === 3; })
            .map(function (n) { return n.textContent; }).join('');
        if (e.matches('input[type="text"], textarea'))
            text = e.value;
        if (!text.trim())
            return;
        var under = canvas && s.forcedColorAdjust !== 'none' ? canvas : background(e);
        var r = ratio(rgba(s.color), under);
        if (r < (e.closest('.nv-disabled') ? 3 : 4.5))
            short.push(where(e, text) + ' ' + r.toFixed(2) + ' ' + s.color + ' on '
                       + JSON.stringify(under));
    });
    // A list's chosen line: its text against its highlight, and the highlight or a frame round
    // the line against the list.
    document.querySelectorAll('.nv-listbox select').forEach(function (list) {
        var chosen = list.selectedOptions[0];
        if (!list.getClientRects().length || !chosen)
            return;
        var s = getComputedStyle(chosen), line = background(chosen);
        var framed = s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 1
            && ratio(rgba(s.outlineColor), line) >= 3;
        if (ratio(rgba(s.color), line) < 4.5)
            short.push(where(chosen, chosen.text) + ' chosen ' + s.color + ' on ' + line);
        if (!framed && ratio(line, background(list)) < 1.5)
            short.push(where(chosen, chosen.text) + ' chosen line like the list');
    });
    return short;
})()
