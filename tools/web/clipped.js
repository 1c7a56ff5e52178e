// Controls whose text does not fit them, or that reach out of their window, by template and id:
// the page's own check that nothing is clipped (an edit may scroll, a list may hold more than it
// shows). An expression, evaluated in the page by the browser tests.
(function () {
    var clipped = [];
    document.querySelectorAll('.nv-control, .nv-legend').forEach(function (e) {
        var client = e.closest('.nv-client, .nv-form');
        if (e.offsetParent === null || !client)
            return;
        var r = e.getBoundingClientRect(), c = client.getBoundingClientRect();
        if (r.left < c.left - 1 || r.top < c.top - 1 || r.right > c.right + 1 || r.bottom > c.bottom + 1)
            clipped.push((e.closest('[data-template]') || document.body).dataset.template + ':'
                         + ((e.closest('.nv-control') || {dataset: {}}).dataset.id) + ' outside');
    });
    document.querySelectorAll('.nv-static, .nv-button button, .nv-defbutton button,'
                              + ' .nv-radio label, .nv-legend, .nv-caption-text,'
                              + ' .nv-message-text').forEach(function (e) {
        if (e.offsetParent === null)
            return;
        if (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
            clipped.push((e.closest('[data-template]') || document.body).dataset.template + ':'
                         + ((e.closest('.nv-control') || {dataset: {}}).dataset.id) + ' '
                         + JSON.stringify(e.textContent));
    });
    return clipped;
})()
