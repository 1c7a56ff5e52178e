# Turns the README into the manual page navlore(1): its opening paragraph becomes the
# description, its "Command line", "Script mode" and "Backups" sections are carried over whole.
# Usage: awk -v version=1.2 -v date=YYYY-MM-DD -f readme-to-man.awk README.md > navlore.1
# With -v lang=ko it turns the Korean player's guide (docs/guide-ko.md) into the Korean page
# instead: every section of the guide is carried over.
#
# The README uses a small part of Markdown, and only that part is understood here: paragraphs,
# `code` spans, code blocks indented by four spaces, "- " lists and two-column tables.

function replaceAll(s, from, to,    out, i) {
    out = ""
    while ((i = index(s, from)) > 0) {
        out = out substr(s, 1, i - 1) to
        s = substr(s, i + length(from))
    }
    return out s
}

# Code is set in bold, with real minus signs and a place to break the line after each comma;
# prose keeps its hyphens.
function code(s) {
    return replaceAll(replaceAll(replaceAll(s, "\\", "\\e"), "-", "\\-"), ",", ",\\:")
}

function prose(s) {
    return replaceAll(s, "\\", "\\e")
}

function inline(s,    out) {
    out = ""
    while (match(s, /`[^`]*`/)) {
        out = out prose(substr(s, 1, RSTART - 1)) "\\fB" code(substr(s, RSTART + 1, RLENGTH - 2)) "\\fR"
        s = substr(s, RSTART + RLENGTH)
    }
    return out prose(s)
}

# A text line must not start with a control character.
function emit(s) {
    if (s ~ /^[.']/)
        s = "\\&" s
    print s
}

function flush() {
    if (text != "") {
        print (state == "item" ? ".IP \\(bu 2" : ".PP")
        emit(inline(text))
    }
    text = ""
    if (state == "code")
        print ".fi\n.RE"
    state = ""
}

BEGIN {
    print ".TH NAVLORE 1 \"" date "\" \"Navlore " version "\" \"" \
        (lang == "ko" ? "사용자 명령" : "User Commands") "\""
    # Ragged right and no hyphens: the long JSON lines would leave gaps in justified text, and
    # code must read as typed.
    print ".ad l"
    print ".nh"
    print ".SH NAME"
    if (lang == "ko") {
        print "navlore \\- Tallomar 시리즈 세이브파일 에디터"
        print ".SH 설명"
    } else {
        print "navlore \\- save-game editor for the Tallomar naval-trading series"
        print ".SH DESCRIPTION"
    }
    part = "intro"
}

/^## / {
    flush()
    title = substr($0, 4)
    part = (lang == "ko" || title == "Command line" || title == "Script mode" ||
            title == "Backups") ? "copy" : ""
    if (part == "copy")
        print ".SH \"" (lang == "ko" ? title : toupper(title)) "\""
    next
}

/^### / && part == "copy" {
    flush()
    print ".SS \"" substr($0, 5) "\""
    next
}

/^# / { next }

# The README's pointer to the player's guide, in bold above the description, is not part of it.
part == "intro" && !introDone && /^\*\*/ { pointer = 1 }
pointer {
    if ($0 ~ /^[ \t]*$/)
        pointer = 0
    next
}

part == "" { next }

/^[ \t]*$/ {
    flush()
    if (part == "intro" && introDone)
        part = ""
    next
}

/^    / && (state == "" || state == "code") {
    if (state != "code") {
        print ".PP\n.RS 4\n.nf"
        state = "code"
    }
    emit(code(substr($0, 5)))
    next
}

/^\|/ {
    if ($0 ~ /^\|[-| :]+\|$/)
        next
    if (state != "table") {
        flush()
        state = "table"
        next                # the header row
    }
    row = $0
    sub(/^\| */, "", row)
    sub(/ *\|$/, "", row)
    split(row, cell, / \| /)
    print ".TP"
    emit(inline(cell[1]))
    emit(inline(cell[2]))
    next
}

/^- / {
    flush()
    state = "item"
    text = substr($0, 3)
    next
}

{
    if (state == "table")
        flush()
    line = $0
    sub(/^ +/, "", line)
    text = (text == "" ? line : text " " line)
    if (part == "intro")
        introDone = 1
}

END { flush() }
