# Turns the Korean player's guide (docs/guide-ko.md) into the Windows zip's read-me as Notepad
# shows it: plain text with CR LF line ends, headings without their marks, `code` without its
# quotes, and the two-column tables as lists. The byte order mark is the packager's.
# Usage: awk -v version=1.2 -f guide-to-text.awk docs/guide-ko.md > 읽어보기.txt

function out(s) {
    printf "%s\r\n", s
}

function plain(s) {
    gsub(/`/, "", s)
    return s
}

/^# / {
    title = substr($0, 3)
    sub(/^Navlore/, "Navlore " version, title)
    out(title " (Windows 64비트)")
    next
}

/^## / {
    out("[" substr($0, 4) "]")
    next
}

/^\|[-| :]+\|$/ { next }

/^\|/ {
    row = $0
    sub(/^\| */, "", row)
    sub(/ *\|$/, "", row)
    split(row, cell, / \| /)
    # The header row names the columns; each other row is an entry and its explanation.
    if (!inTable) {
        inTable = 1
        next
    }
    out("- " plain(cell[1]))
    out("  " plain(cell[2]))
    next
}

{
    inTable = 0
    out(plain($0))
}
