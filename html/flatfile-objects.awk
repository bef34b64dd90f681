# Reads the object definitions of a definition file,
#
#   <OD:FO:"Harbour plan",Bitmap,"HARBOUR.OB\FFF1.OB">
#   <OD:OL:"Tide chart",2.0,"tides.xls",LI>
#
# and writes one line for each, type, name and file separated by tabs, the
# quotes of the values taken off and doubled quotes made single. Quoted
# values may hold commas, semicolons and ">"; whitespace between values is
# skipped. Other records, and comments, are passed over.
{ text = text $0 "\n" }

END {
    n = length(text)
    i = 1
    while (i <= n) {
        start = index(substr(text, i), "<OD:")
        if (start == 0) break
        i += start + 3
        count = 0
        value = ""
        quoted = 0
        # The type ends at the first colon.
        colon = index(substr(text, i), ":")
        if (colon == 0) break
        type = substr(text, i, colon - 1)
        i += colon
        while (i <= n) {
            c = substr(text, i, 1)
            if (quoted) {
                if (c == "\"") {
                    if (substr(text, i + 1, 1) == "\"") { value = value "\""; i++ }
                    else quoted = 0
                } else if (c == "\t" || c == "\r" || c == "\n") value = value " "
                else value = value c
            } else if (c == "\"") {
                quoted = 1
            } else if (c == "," || c == ";" || c == ">") {
                parameter[++count] = value
                value = ""
                if (c == ">") break
            } else if (c != " " && c != "\t" && c != "\r" && c != "\n") {
                value = value c
            }
            i++
        }
        # FO, DL, OL and CL all give the name first and the file third.
        if (count >= 3 && type ~ /^(FO|DL|OL|CL)$/ && parameter[1] != "" && parameter[3] != "")
            printf "%s\t%s\t%s\n", type, parameter[1], parameter[3]
        i++
    }
}
