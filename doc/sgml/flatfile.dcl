<!SGML "ISO 8879:1986"
--
    The SGML declaration of the FLATFILE document type.

    markwell writes the bytes 127 to 255 of the flat file as entities in
    running text, but copies them unchanged into attribute values, comments
    and the definition-file reference. They are the characters of ISO 8859-1
    (127 to 159 the controls DEL and C1, which XML allows too), so the
    document character set takes them all. An infobase made on Windows means
    the characters of Windows-1252 by 128 to 159; to-xml gives them those in
    the XML. They are not declared so here: outside Windows, OpenSP's tools
    can read the document only as ISO 8859-1 and would reject those bytes
    where markwell copies them unchanged. Otherwise this is the declaration
    that OpenSP implies for a document without one. The control characters
    other than tab, line feed and carriage return stay non-SGML characters:
    XML has no room for them either.
--
CHARSET
BASESET  "ISO Registration Number 176//CHARSET
          ISO/IEC 10646-1:1993 UCS-2 with implementation level 3//ESC 2/5 2/15 4/5"
DESCSET    0   9 UNUSED
           9   2 9
          11   2 UNUSED
          13   1 13
          14  18 UNUSED
          32 224 32
CAPACITY PUBLIC  "ISO 8879:1986//CAPACITY Reference//EN"
SCOPE    DOCUMENT
SYNTAX
SHUNCHAR 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17
         18 19 20 21 22 23 24 25 26 27 28 29 30 31
BASESET  "ISO 646-1983//CHARSET International Reference Version
          (IRV)//ESC 2/5 4/0"
DESCSET  0 128 0
FUNCTION RE                    13
         RS                    10
         SPACE                 32
         TAB       SEPCHAR     9
NAMING   LCNMSTRT  ""
         UCNMSTRT  ""
         LCNMCHAR  "-."
         UCNMCHAR  "-."
         NAMECASE  GENERAL     YES
                   ENTITY      NO
DELIM    GENERAL   SGMLREF
         SHORTREF  SGMLREF
NAMES    SGMLREF
QUANTITY SGMLREF
         ATTCNT    99999999
         ATTSPLEN  99999999
         DTEMPLEN  24000
         ENTLVL    99999999
         GRPCNT    99999999
         GRPGTCNT  99999999
         GRPLVL    99999999
         LITLEN    24000
         NAMELEN   99999999
         PILEN     24000
         TAGLEN    99999999
         TAGLVL    99999999
FEATURES
MINIMIZE DATATAG   NO
         OMITTAG   YES
         RANK      YES
         SHORTTAG  YES
LINK     SIMPLE    YES 1000
         IMPLICIT  YES
         EXPLICIT  YES 1
OTHER    CONCUR    NO
         SUBDOC    YES 99999999
         FORMAL    YES
APPINFO  NONE>
