<?xml version="1.0" encoding="UTF-8"?>
<!-- What the page writer and the link report both need to know about a
     FLATFILE document in its XML form: how records are named and numbered,
     what a record's heading is, and how the codes that markwell keeps as
     processing instructions are read. -->
<xsl:stylesheet version="1.0"
                xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <!-- Jump destinations by name, pop-up windows by their generated name,
       records by their record ID. -->
  <xsl:key name="destination" match="JD" use="@DESTIN"/>
  <xsl:key name="window" match="PW" use="@PWID"/>
  <xsl:key name="link-text" match="LT" use="@REF"/>
  <xsl:key name="record-id" match="LEVEL | RD" use="@RECID"/>
  <xsl:key name="bookmark" match="BK" use="@BKNAME"/>

  <!-- A record ID is a hexadecimal number; anything else would not make a
       fragment a reader can type or trust. -->
  <xsl:template name="valid-record-id">
    <xsl:param name="id" select="@RECID"/>
    <xsl:if test="string-length($id) &gt; 0 and string-length($id) &lt;= 8
                  and translate($id, '0123456789abcdefABCDEF', '') = ''">
      <xsl:value-of select="$id"/>
    </xsl:if>
  </xsl:template>

  <!-- The anchor of a record: its record ID where it has one of its own,
       otherwise its place among the records around it (r2-1-3). -->
  <xsl:template name="record-anchor">
    <xsl:param name="record" select="."/>
    <xsl:variable name="id">
      <xsl:call-template name="valid-record-id">
        <xsl:with-param name="id" select="$record/@RECID"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$id != '' and
                      generate-id(key('record-id', $record/@RECID)[1]) = generate-id($record)">
        <xsl:value-of select="concat('id-', $id)"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="place">
          <xsl:for-each select="$record">
            <xsl:number level="multiple" count="LEVEL | RD" format="1.1"/>
          </xsl:for-each>
        </xsl:variable>
        <xsl:value-of select="concat('r', translate($place, '.', '-'))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A name from the document as a fragment: percent-encoded, so that
       every name gives its own fragment and none holds a blank. -->
  <xsl:template name="name-anchor">
    <xsl:param name="prefix"/>
    <xsl:param name="name"/>
    <xsl:value-of select="concat($prefix, str:encode-uri($name, true()))"
                  xmlns:str="http://exslt.org/strings"/>
  </xsl:template>

  <!-- The text a record is known by: its custom heading where it has one,
       else its title, else the start of its first paragraph; the text of
       pop-up windows and notes is not part of it. -->
  <xsl:template name="record-heading">
    <xsl:param name="record" select="."/>
    <xsl:param name="limit" select="80"/>
    <xsl:variable name="text">
      <xsl:choose>
        <xsl:when test="$record/TITLE//BH">
          <xsl:apply-templates select="($record/TITLE//BH)[1]" mode="plain"/>
        </xsl:when>
        <xsl:when test="$record/TITLE">
          <xsl:apply-templates select="$record/TITLE[1]" mode="plain"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:apply-templates select="$record/PARA[1]" mode="plain"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:call-template name="shorten">
      <xsl:with-param name="text" select="normalize-space($text)"/>
      <xsl:with-param name="limit" select="$limit"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="shorten">
    <xsl:param name="text"/>
    <xsl:param name="limit" select="80"/>
    <xsl:choose>
      <xsl:when test="string-length($text) &gt; $limit">
        <xsl:value-of select="concat(substring($text, 1, $limit - 1), '…')"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Plain text of a part of the document, as a reader sees it in a
       heading or a report line. -->
  <xsl:template match="PW | NT | processing-instruction() | comment()" mode="plain"/>
  <xsl:template match="TB" mode="plain">
    <xsl:text> </xsl:text>
  </xsl:template>
  <xsl:template match="text()" mode="plain">
    <xsl:value-of select="translate(., '&#10;', ' ')"/>
  </xsl:template>

  <!-- The codes markwell keeps as processing instructions: the target is
       FLATFILE, the data the code as it stood without its brackets
       (PX:"Glossary","chart-datum"; /DP for an end code). -->
  <xsl:template name="code-name">
    <xsl:param name="code" select="string(.)"/>
    <xsl:value-of select="substring-before(concat(translate($code, ' &#9;&#10;', ':::'), ':'), ':')"/>
  </xsl:template>

  <!-- Parameter $index (1 for the first) of a code kept as a processing
       instruction, with its quotes taken off and doubled quotes made
       single again. Empty when the code has fewer parameters. -->
  <xsl:template name="code-parameter">
    <xsl:param name="code" select="string(.)"/>
    <xsl:param name="index" select="1"/>
    <xsl:variable name="value">
      <xsl:call-template name="nth-parameter">
        <xsl:with-param name="rest" select="substring-after($code, ':')"/>
        <xsl:with-param name="index" select="$index"/>
      </xsl:call-template>
    </xsl:variable>
    <!-- markwell escapes these two in the code's text -->
    <xsl:call-template name="replace">
      <xsl:with-param name="text">
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="$value"/>
          <xsl:with-param name="from" select="'&amp;gt;'"/>
          <xsl:with-param name="to" select="'&gt;'"/>
        </xsl:call-template>
      </xsl:with-param>
      <xsl:with-param name="from" select="'&amp;amp;'"/>
      <xsl:with-param name="to" select="'&amp;'"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="contains($text, $from)">
        <xsl:value-of select="concat(substring-before($text, $from), $to)"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring-after($text, $from)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The number of parameters of a code kept as a processing
       instruction. -->
  <xsl:template name="code-parameter-count">
    <xsl:param name="code" select="string(.)"/>
    <xsl:choose>
      <xsl:when test="not(contains($code, ':'))">0</xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="count-parameters">
          <xsl:with-param name="rest" select="substring-after($code, ':')"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="count-parameters">
    <xsl:param name="rest"/>
    <xsl:param name="count" select="1"/>
    <xsl:variable name="after">
      <xsl:call-template name="after-parameter">
        <xsl:with-param name="rest" select="$rest"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="starts-with($after, ',')">
        <xsl:call-template name="count-parameters">
          <xsl:with-param name="rest" select="substring($after, 2)"/>
          <xsl:with-param name="count" select="$count + 1"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$count"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="nth-parameter">
    <xsl:param name="rest"/>
    <xsl:param name="index"/>
    <xsl:choose>
      <xsl:when test="$index &lt;= 1">
        <xsl:call-template name="parameter-value">
          <xsl:with-param name="rest" select="$rest"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="after">
          <xsl:call-template name="after-parameter">
            <xsl:with-param name="rest" select="$rest"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:if test="starts-with($after, ',')">
          <xsl:call-template name="nth-parameter">
            <xsl:with-param name="rest" select="substring($after, 2)"/>
            <xsl:with-param name="index" select="$index - 1"/>
          </xsl:call-template>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- What follows the parameter at the start of $rest: the comma or
       semicolon before the next one, or nothing. -->
  <xsl:template name="after-parameter">
    <xsl:param name="rest"/>
    <xsl:choose>
      <xsl:when test="starts-with(normalize-space($rest), '&quot;')">
        <xsl:call-template name="after-quoted">
          <xsl:with-param name="rest" select="substring-after($rest, '&quot;')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="plain" select="translate($rest, ';', ',')"/>
        <xsl:if test="contains($plain, ',')">
          <xsl:value-of select="concat(',', substring($rest, string-length(substring-before($plain, ',')) + 2))"/>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- $rest starts inside a quoted value: skip to the quote that ends it
       (a doubled quote does not), then to the separator after it. -->
  <xsl:template name="after-quoted">
    <xsl:param name="rest"/>
    <xsl:choose>
      <xsl:when test="not(contains($rest, '&quot;'))"/>
      <xsl:when test="starts-with(substring-after($rest, '&quot;'), '&quot;')">
        <xsl:call-template name="after-quoted">
          <xsl:with-param name="rest" select="substring-after(substring-after($rest, '&quot;'), '&quot;')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="after-parameter">
          <xsl:with-param name="rest" select="concat('x', substring-after($rest, '&quot;'))"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="parameter-value">
    <xsl:param name="rest"/>
    <xsl:choose>
      <xsl:when test="starts-with(normalize-space($rest), '&quot;')">
        <xsl:call-template name="quoted-value">
          <xsl:with-param name="rest" select="substring-after($rest, '&quot;')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="plain" select="translate($rest, ';', ',')"/>
        <xsl:choose>
          <xsl:when test="contains($plain, ',')">
            <xsl:value-of select="normalize-space(substring($rest, 1, string-length(substring-before($plain, ','))))"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="normalize-space($rest)"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="quoted-value">
    <xsl:param name="rest"/>
    <xsl:choose>
      <xsl:when test="not(contains($rest, '&quot;'))">
        <xsl:value-of select="$rest"/>
      </xsl:when>
      <xsl:when test="starts-with(substring-after($rest, '&quot;'), '&quot;')">
        <xsl:value-of select="concat(substring-before($rest, '&quot;'), '&quot;')"/>
        <xsl:call-template name="quoted-value">
          <xsl:with-param name="rest" select="substring-after(substring-after($rest, '&quot;'), '&quot;')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-before($rest, '&quot;')"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
