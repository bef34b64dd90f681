<?xml version="1.0" encoding="UTF-8"?>
<!-- A FLATFILE document, in the XML that to-xml writes, as HTML pages: a
     table of contents from the levels, each record a section with its
     anchor, jump links resolved, pop-up windows and notes shown on demand
     (details elements, no script), formats as classes and styles of the
     shared stylesheet flatfile.css.

     Parameters:
       title          the page title when the infobase gives none
       split          'yes': one page per top-level level (index.html holds
                      the contents and what comes before the first level);
                      'no': one page; 'auto' (default): split when the
                      document holds more than split-records records
       split-records  see split (default 1000)
       objects        the table of the definition file's objects whose
                      files were copied beside the pages (name, file,
                      whether a browser shows it as an image)

     Codes that markwell keeps as processing instructions (tables, named
     pop-ups, web links, shading and the other codes it does not know) show
     nothing; their text reads as plain text. The template "kept-code"
     below is where they are taken up when they become elements. -->
<xsl:stylesheet version="1.0"
                xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:exsl="http://exslt.org/common"
                xmlns:str="http://exslt.org/strings"
                extension-element-prefixes="exsl"
                exclude-result-prefixes="str">

  <xsl:include href="flatfile-common.xsl"/>

  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:param name="title" select="'Infobase'"/>
  <xsl:param name="split" select="'auto'"/>
  <xsl:param name="split-records" select="1000"/>
  <xsl:param name="objects" select="''"/>

  <xsl:variable name="object-table">
    <xsl:if test="$objects != ''">
      <xsl:copy-of select="document($objects)/objects/object"/>
    </xsl:if>
  </xsl:variable>
  <xsl:variable name="object-files" select="exsl:node-set($object-table)/object"/>

  <xsl:variable name="split-pages"
                select="$split = 'yes' or
                        ($split = 'auto' and count(//LEVEL | //RD) &gt; $split-records)"/>

  <!-- The infobase title where markwell kept its code as it stood. -->
  <xsl:variable name="kept-title">
    <xsl:for-each select="/FLATFILE/processing-instruction('FLATFILE')[starts-with(., 'TT:')][1]">
      <xsl:variable name="text">
        <xsl:call-template name="code-parameter"/>
      </xsl:variable>
      <xsl:value-of select="normalize-space($text)"/>
    </xsl:for-each>
  </xsl:variable>

  <xsl:variable name="page-title">
    <xsl:choose>
      <xsl:when test="normalize-space((//TT/@TTTEXT)[1]) != ''">
        <xsl:value-of select="normalize-space((//TT/@TTTEXT)[1])"/>
      </xsl:when>
      <xsl:when test="$kept-title != ''">
        <xsl:value-of select="$kept-title"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$title"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <!-- The table of contents, made once for all the pages. -->
  <xsl:variable name="contents">
    <xsl:if test="/FLATFILE/LEVEL">
      <ol>
        <xsl:apply-templates select="/FLATFILE/LEVEL" mode="toc"/>
      </ol>
    </xsl:if>
  </xsl:variable>

  <!-- ============================================================ -->
  <!-- Pages                                                        -->
  <!-- ============================================================ -->

  <xsl:template match="/">
    <xsl:apply-templates select="FLATFILE"/>
  </xsl:template>

  <xsl:template match="FLATFILE">
    <xsl:choose>
      <xsl:when test="$split-pages">
        <xsl:call-template name="page">
          <xsl:with-param name="content" select="node()[not(self::LEVEL)]"/>
        </xsl:call-template>
        <xsl:for-each select="LEVEL">
          <exsl:document href="{concat('part-', position(), '.html')}"
                         method="html" encoding="UTF-8" indent="no">
            <xsl:call-template name="page">
              <xsl:with-param name="content" select="."/>
            </xsl:call-template>
          </exsl:document>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="page">
          <xsl:with-param name="content" select="node()"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="page">
    <xsl:param name="content"/>
    <xsl:variable name="doc" select="/FLATFILE"/>
    <xsl:text disable-output-escaping="yes">&lt;!DOCTYPE html&gt;&#10;</xsl:text>
    <html lang="en">
      <head>
        <meta name="viewport" content="width=device-width, initial-scale=1"/>
        <title><xsl:value-of select="$page-title"/></title>
        <xsl:for-each select="$doc/AU[1]">
          <meta name="author" content="{normalize-space(.)}"/>
        </xsl:for-each>
        <xsl:for-each select="$doc/AS[1]">
          <meta name="description" content="{normalize-space(.)}"/>
        </xsl:for-each>
        <xsl:for-each select="$doc/SU[1]">
          <meta name="keywords" content="{normalize-space(.)}"/>
        </xsl:for-each>
        <link rel="stylesheet" href="flatfile.css"/>
      </head>
      <body>
        <nav class="toc" aria-label="Contents">
          <p class="infobase-title"><a href="index.html"><xsl:value-of select="$page-title"/></a></p>
          <!-- The index has the whole contents; a page of a top-level
               level its own part of it. -->
          <xsl:choose>
            <xsl:when test="$content[self::LEVEL] and $split-pages">
              <ol>
                <xsl:apply-templates select="$content[self::LEVEL]" mode="toc"/>
              </ol>
            </xsl:when>
            <xsl:otherwise>
              <xsl:copy-of select="$contents"/>
            </xsl:otherwise>
          </xsl:choose>
        </nav>
        <main>
          <xsl:apply-templates select="$doc/HE"/>
          <!-- The text of a named pop-up's definition, and the infobase
               information that markwell keeps as codes, stand before the
               first record between a code and its end code: they are not
               part of the page (a named pop-up's text is to open from its
               links). -->
          <xsl:apply-templates
              select="$content[not(self::HE or self::FO)]
                        [self::LEVEL or self::RD
                         or preceding-sibling::*[1][self::LEVEL or self::RD]
                         or not(preceding-sibling::processing-instruction('FLATFILE')
                                  [starts-with(., 'DP') or starts-with(., '/DP')
                                   or starts-with(., 'AU') or starts-with(., '/AU')
                                   or starts-with(., 'AS') or starts-with(., '/AS')
                                   or starts-with(., 'SU') or starts-with(., '/SU')
                                   or starts-with(., 'RM') or starts-with(., '/RM')][1]
                                  [not(starts-with(., '/'))])]"/>
          <xsl:apply-templates select="$doc/FO"/>
        </main>
      </body>
    </html>
  </xsl:template>

  <!-- The page a record is on: with split pages, that of its top-level
       level; before the first level, the index. -->
  <xsl:template name="page-of">
    <xsl:param name="node" select="."/>
    <xsl:if test="$split-pages">
      <xsl:variable name="top" select="$node/ancestor-or-self::LEVEL[parent::FLATFILE]"/>
      <xsl:choose>
        <xsl:when test="$top">
          <xsl:value-of select="concat('part-', count($top/preceding-sibling::LEVEL) + 1, '.html')"/>
        </xsl:when>
        <xsl:otherwise>index.html</xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <!-- ============================================================ -->
  <!-- Table of contents                                            -->
  <!-- ============================================================ -->

  <xsl:template match="LEVEL" mode="toc">
    <xsl:variable name="anchor">
      <xsl:call-template name="record-anchor"/>
    </xsl:variable>
    <xsl:variable name="page">
      <xsl:call-template name="page-of"/>
    </xsl:variable>
    <xsl:variable name="heading">
      <xsl:call-template name="record-heading">
        <xsl:with-param name="limit" select="120"/>
      </xsl:call-template>
    </xsl:variable>
    <li>
      <a href="{concat($page, '#', $anchor)}">
        <xsl:choose>
          <xsl:when test="$heading != ''">
            <xsl:value-of select="$heading"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="concat('(', @NAME, ')')"/>
          </xsl:otherwise>
        </xsl:choose>
      </a>
      <xsl:if test="LEVEL">
        <ol>
          <xsl:apply-templates select="LEVEL" mode="toc"/>
        </ol>
      </xsl:if>
    </li>
  </xsl:template>

  <!-- ============================================================ -->
  <!-- Records, levels and text blocks                              -->
  <!-- ============================================================ -->

  <xsl:template match="LEVEL | RD">
    <section>
      <xsl:attribute name="id">
        <xsl:call-template name="record-anchor"/>
      </xsl:attribute>
      <xsl:attribute name="class">
        <xsl:choose>
          <xsl:when test="self::LEVEL">
            <xsl:value-of select="concat('level depth-', count(ancestor-or-self::LEVEL))"/>
          </xsl:when>
          <xsl:otherwise>record</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:if test="self::LEVEL">
        <xsl:attribute name="data-level"><xsl:value-of select="@NAME"/></xsl:attribute>
      </xsl:if>
      <xsl:if test="GR">
        <xsl:attribute name="data-groups">
          <xsl:for-each select="GR">
            <xsl:if test="position() &gt; 1">; </xsl:if>
            <xsl:value-of select="@GRNAME"/>
          </xsl:for-each>
        </xsl:attribute>
      </xsl:if>
      <xsl:apply-templates/>
    </section>
  </xsl:template>

  <!-- Line ends between the blocks of a record are layout, not text. -->
  <xsl:template match="FLATFILE/text() | LEVEL/text() | RD/text()">
    <xsl:if test="normalize-space(.) != ''">
      <xsl:call-template name="line-breaks"/>
    </xsl:if>
  </xsl:template>

  <!-- The title of a level record: a heading of the level's depth. A
       heading holds phrasing only, so a title with a pop-up window or a
       note in it is a block with the heading role instead. -->
  <xsl:template match="LEVEL/TITLE">
    <xsl:variable name="depth" select="count(ancestor::LEVEL)"/>
    <xsl:variable name="level">
      <xsl:choose>
        <xsl:when test="$depth &gt; 6">6</xsl:when>
        <xsl:otherwise><xsl:value-of select="$depth"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test=".//PW or .//NT or .//LT">
        <div role="heading" aria-level="{$level}">
          <xsl:call-template name="block-attributes">
            <xsl:with-param name="class" select="concat('title h', $level)"/>
          </xsl:call-template>
          <xsl:apply-templates/>
        </div>
      </xsl:when>
      <xsl:otherwise>
        <xsl:element name="{concat('h', $level)}">
          <xsl:call-template name="block-attributes">
            <xsl:with-param name="class" select="'title'"/>
          </xsl:call-template>
          <xsl:apply-templates/>
        </xsl:element>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="PARA | TITLE">
    <div>
      <xsl:call-template name="block-attributes">
        <xsl:with-param name="class" select="'para'"/>
      </xsl:call-template>
      <xsl:apply-templates/>
    </div>
  </xsl:template>

  <xsl:template match="HE">
    <header>
      <xsl:call-template name="block-attributes">
        <xsl:with-param name="class" select="'page-header'"/>
      </xsl:call-template>
      <xsl:apply-templates/>
    </header>
  </xsl:template>

  <xsl:template match="FO">
    <footer>
      <xsl:call-template name="block-attributes">
        <xsl:with-param name="class" select="'page-footer'"/>
      </xsl:call-template>
      <xsl:apply-templates/>
    </footer>
  </xsl:template>

  <!-- ============================================================ -->
  <!-- Paragraph formats                                            -->
  <!-- ============================================================ -->

  <!-- A paragraph format applies to the whole paragraph it stands in,
       wherever it stands: the block takes the class and style of every
       format whose nearest block is this one, the last of a kind
       winning. -->
  <xsl:template name="block-attributes">
    <xsl:param name="class"/>
    <xsl:variable name="block" select="generate-id()"/>
    <xsl:variable name="formats"
                  select=".//*[self::AP or self::BP or self::BR or self::IN or self::JU
                               or self::LH or self::LS or self::LW or self::PS]
                              [generate-id(ancestor::*[self::PARA or self::TITLE or self::HE or self::FO][1]) = $block]"/>
    <xsl:variable name="style">
      <xsl:apply-templates select="$formats" mode="style"/>
    </xsl:variable>
    <xsl:attribute name="class">
      <xsl:value-of select="$class"/>
      <xsl:if test="$formats[self::PS]"> ps</xsl:if>
    </xsl:attribute>
    <xsl:if test="$formats[self::PS]">
      <xsl:attribute name="data-style">
        <xsl:value-of select="$formats[self::PS][last()]/@PSNAME"/>
      </xsl:attribute>
    </xsl:if>
    <xsl:if test="$style != ''">
      <xsl:attribute name="style">
        <xsl:value-of select="normalize-space($style)"/>
      </xsl:attribute>
    </xsl:if>
  </xsl:template>

  <xsl:template match="*" mode="style"/>

  <xsl:template match="JU" mode="style">
    <xsl:choose>
      <xsl:when test="@JUSTYLE = 'LF'">text-align: left; </xsl:when>
      <xsl:when test="@JUSTYLE = 'CN'">text-align: center; </xsl:when>
      <xsl:when test="@JUSTYLE = 'RT'">text-align: right; </xsl:when>
      <xsl:when test="@JUSTYLE = 'FL'">text-align: justify; </xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="IN" mode="style">
    <xsl:call-template name="declaration">
      <xsl:with-param name="property" select="'margin-left'"/>
      <xsl:with-param name="value" select="@LEFT"/>
    </xsl:call-template>
    <xsl:call-template name="declaration">
      <xsl:with-param name="property" select="'margin-right'"/>
      <xsl:with-param name="value" select="@RIGHT"/>
    </xsl:call-template>
    <xsl:call-template name="declaration">
      <xsl:with-param name="property" select="'text-indent'"/>
      <xsl:with-param name="value" select="@FIRST"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="AP" mode="style">
    <xsl:call-template name="declaration">
      <xsl:with-param name="property" select="'margin-bottom'"/>
      <xsl:with-param name="value" select="@APVALUE"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="BP" mode="style">
    <xsl:call-template name="declaration">
      <xsl:with-param name="property" select="'margin-top'"/>
      <xsl:with-param name="value" select="@BPVALUE"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Line height in inches (0 is automatic); line spacing in lines. -->
  <xsl:template match="LH" mode="style">
    <xsl:if test="number(@LEADING) &gt; 0">
      <xsl:call-template name="declaration">
        <xsl:with-param name="property" select="'line-height'"/>
        <xsl:with-param name="value" select="@LEADING"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template match="LS" mode="style">
    <xsl:if test="number(@SPACING) &gt; 0">
      <xsl:value-of select="concat('line-height: ', number(@SPACING) * 1.2, '; ')"/>
    </xsl:if>
  </xsl:template>

  <xsl:template match="LW" mode="style">
    <xsl:if test="number(@WIDTH) &gt; 0">
      <xsl:call-template name="declaration">
        <xsl:with-param name="property" select="'max-width'"/>
        <xsl:with-param name="value" select="@WIDTH"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- A border: a line width and a space to the text for each side, a
       line colour and a fill colour. -->
  <xsl:template match="BR" mode="style">
    <xsl:variable name="colour">
      <xsl:call-template name="colour">
        <xsl:with-param name="red" select="@LRED"/>
        <xsl:with-param name="green" select="@LGREEN"/>
        <xsl:with-param name="blue" select="@LBLUE"/>
        <xsl:with-param name="default" select="@LDEFAULT"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="border-side">
      <xsl:with-param name="side" select="'left'"/>
      <xsl:with-param name="width" select="@LLW"/>
      <xsl:with-param name="space" select="@LIS"/>
      <xsl:with-param name="colour" select="$colour"/>
    </xsl:call-template>
    <xsl:call-template name="border-side">
      <xsl:with-param name="side" select="'top'"/>
      <xsl:with-param name="width" select="@TLW"/>
      <xsl:with-param name="space" select="@TIS"/>
      <xsl:with-param name="colour" select="$colour"/>
    </xsl:call-template>
    <xsl:call-template name="border-side">
      <xsl:with-param name="side" select="'right'"/>
      <xsl:with-param name="width" select="@RLW"/>
      <xsl:with-param name="space" select="@RIS"/>
      <xsl:with-param name="colour" select="$colour"/>
    </xsl:call-template>
    <xsl:call-template name="border-side">
      <xsl:with-param name="side" select="'bottom'"/>
      <xsl:with-param name="width" select="@BLW"/>
      <xsl:with-param name="space" select="@BIS"/>
      <xsl:with-param name="colour" select="$colour"/>
    </xsl:call-template>
    <xsl:call-template name="colour-declaration">
      <xsl:with-param name="property" select="'background-color'"/>
      <xsl:with-param name="red" select="@FRED"/>
      <xsl:with-param name="green" select="@FGREEN"/>
      <xsl:with-param name="blue" select="@FBLUE"/>
      <xsl:with-param name="default" select="@FDEFAULT"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="border-side">
    <xsl:param name="side"/>
    <xsl:param name="width"/>
    <xsl:param name="space"/>
    <xsl:param name="colour"/>
    <xsl:variable name="line">
      <xsl:call-template name="length">
        <xsl:with-param name="value" select="$width"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:if test="$line != '' and number($width) != 0">
      <xsl:value-of select="concat('border-', $side, ': ', $line, ' solid')"/>
      <xsl:if test="$colour != ''">
        <xsl:value-of select="concat(' ', $colour)"/>
      </xsl:if>
      <xsl:text>; </xsl:text>
    </xsl:if>
    <xsl:call-template name="declaration">
      <xsl:with-param name="property" select="concat('padding-', $side)"/>
      <xsl:with-param name="value" select="$space"/>
    </xsl:call-template>
  </xsl:template>

  <!-- ============================================================ -->
  <!-- Values: only numbers reach a style, so that no text of the   -->
  <!-- document can add a declaration of its own.                   -->
  <!-- ============================================================ -->

  <!-- A length: inches by default, or twips (t), centimetres (c) or
       points (p); nothing when the value is not a number. -->
  <xsl:template name="length">
    <xsl:param name="value"/>
    <xsl:param name="unit" select="'in'"/>
    <xsl:variable name="v" select="normalize-space($value)"/>
    <xsl:variable name="last" select="substring($v, string-length($v))"/>
    <xsl:variable name="head" select="substring($v, 1, string-length($v) - 1)"/>
    <xsl:choose>
      <xsl:when test="$v = ''"/>
      <xsl:when test="string(number($v)) != 'NaN'">
        <xsl:value-of select="concat(number($v), $unit)"/>
      </xsl:when>
      <xsl:when test="string(number($head)) = 'NaN'"/>
      <xsl:when test="$last = 't'">
        <xsl:value-of select="concat(number($head) div 1440, 'in')"/>
      </xsl:when>
      <xsl:when test="$last = 'c'">
        <xsl:value-of select="concat(number($head), 'cm')"/>
      </xsl:when>
      <xsl:when test="$last = 'p'">
        <xsl:value-of select="concat(number($head), 'pt')"/>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="declaration">
    <xsl:param name="property"/>
    <xsl:param name="value"/>
    <xsl:param name="unit" select="'in'"/>
    <xsl:variable name="length">
      <xsl:call-template name="length">
        <xsl:with-param name="value" select="$value"/>
        <xsl:with-param name="unit" select="$unit"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:if test="$length != ''">
      <xsl:value-of select="concat($property, ': ', $length, '; ')"/>
    </xsl:if>
  </xsl:template>

  <!-- A colour of three values 0 to 255; none where the default-colour
       flag asks for the reader's own colour. -->
  <xsl:template name="colour">
    <xsl:param name="red"/>
    <xsl:param name="green"/>
    <xsl:param name="blue"/>
    <xsl:param name="default"/>
    <xsl:if test="(normalize-space($default) = '' or normalize-space($default) = '0')
                  and number($red) &gt;= 0 and number($red) &lt;= 255
                  and number($green) &gt;= 0 and number($green) &lt;= 255
                  and number($blue) &gt;= 0 and number($blue) &lt;= 255">
      <xsl:value-of select="concat('rgb(', round($red), ', ', round($green), ', ', round($blue), ')')"/>
    </xsl:if>
  </xsl:template>

  <xsl:template name="colour-declaration">
    <xsl:param name="property"/>
    <xsl:param name="red"/>
    <xsl:param name="green"/>
    <xsl:param name="blue"/>
    <xsl:param name="default"/>
    <xsl:variable name="colour">
      <xsl:call-template name="colour">
        <xsl:with-param name="red" select="$red"/>
        <xsl:with-param name="green" select="$green"/>
        <xsl:with-param name="blue" select="$blue"/>
        <xsl:with-param name="default" select="$default"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:if test="$colour != ''">
      <xsl:value-of select="concat($property, ': ', $colour, '; ')"/>
    </xsl:if>
  </xsl:template>

  <!-- ============================================================ -->
  <!-- Character formats                                            -->
  <!-- ============================================================ -->

  <!-- A character format around its content: a span, or, where a pop-up
       window or a note stands inside it, an inline div, since the details
       element that shows the window may not stand in a span. -->
  <xsl:template name="inline">
    <xsl:param name="class"/>
    <xsl:param name="style"/>
    <xsl:param name="data-name"/>
    <xsl:param name="data-value"/>
    <xsl:param name="title"/>
    <xsl:variable name="flow" select="boolean(.//PW | .//NT | .//LT)"/>
    <xsl:element name="{substring('span div', 1 + 5 * number($flow), 4)}">
      <xsl:attribute name="class">
        <xsl:value-of select="$class"/>
        <xsl:if test="$flow"> flow</xsl:if>
      </xsl:attribute>
      <xsl:if test="$data-name != ''">
        <xsl:attribute name="{concat('data-', $data-name)}"><xsl:value-of select="$data-value"/></xsl:attribute>
      </xsl:if>
      <xsl:if test="$title != ''">
        <xsl:attribute name="title"><xsl:value-of select="$title"/></xsl:attribute>
      </xsl:if>
      <xsl:if test="normalize-space($style) != ''">
        <xsl:attribute name="style"><xsl:value-of select="normalize-space($style)"/></xsl:attribute>
      </xsl:if>
      <xsl:apply-templates/>
    </xsl:element>
  </xsl:template>

  <!-- On and off formats: a class each, so that "off" inside "on" (and
       hidden text) is the stylesheet's to show. -->
  <xsl:template match="BD | IT | UN | SO | HD">
    <xsl:call-template name="inline">
      <xsl:with-param name="class">
        <xsl:value-of select="translate(local-name(), 'BDITUNSOH', 'bditunsoh')"/>
        <xsl:if test="@STATE = 'OFF'">-off</xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="IX">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="'index-term'"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="FT">
    <xsl:variable name="family">
      <xsl:choose>
        <xsl:when test="@FTFAMILY = 'SR' or @FTFAMILY = 'RM'">serif</xsl:when>
        <xsl:when test="@FTFAMILY = 'SN' or @FTFAMILY = 'SW'">sans-serif</xsl:when>
        <xsl:when test="@FTFAMILY = 'FX' or @FTFAMILY = 'MD'">monospace</xsl:when>
        <xsl:when test="@FTFAMILY = 'SC'">cursive</xsl:when>
        <xsl:when test="@FTFAMILY = 'DV' or @FTFAMILY = 'DE'">fantasy</xsl:when>
      </xsl:choose>
    </xsl:variable>
    <!-- A face name goes into the style only when it is made of letters,
         digits, blanks and hyphens. -->
    <xsl:variable name="face"
                  select="normalize-space(translate(@FTNAME, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -', ''))"/>
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="'font'"/>
      <xsl:with-param name="data-name" select="'font'"/>
      <xsl:with-param name="data-value" select="@FTNAME"/>
      <xsl:with-param name="style">
        <xsl:if test="(@FTNAME != '' and $face = '') or $family != ''">
          <xsl:text>font-family: </xsl:text>
          <xsl:if test="@FTNAME != '' and $face = ''">
            <xsl:value-of select="concat('&quot;', normalize-space(@FTNAME), '&quot;')"/>
            <xsl:if test="$family != ''">, </xsl:if>
          </xsl:if>
          <xsl:value-of select="$family"/>
          <xsl:text>;</xsl:text>
        </xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="PT">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="'size'"/>
      <xsl:with-param name="style">
        <xsl:call-template name="declaration">
          <xsl:with-param name="property" select="'font-size'"/>
          <xsl:with-param name="value" select="@PTSIZE"/>
          <xsl:with-param name="unit" select="'pt'"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="FC | BC">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="translate(local-name(), 'FCB', 'fcb')"/>
      <xsl:with-param name="style">
        <xsl:call-template name="colour-declaration">
          <xsl:with-param name="property">
            <xsl:choose>
              <xsl:when test="self::FC">color</xsl:when>
              <xsl:otherwise>background-color</xsl:otherwise>
            </xsl:choose>
          </xsl:with-param>
          <xsl:with-param name="red" select="@RED"/>
          <xsl:with-param name="green" select="@GREEN"/>
          <xsl:with-param name="blue" select="@BLUE"/>
          <xsl:with-param name="default" select="@DEFAULT"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="SP | SB">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="translate(local-name(), 'SPB', 'spb')"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="CS">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="'char-style'"/>
      <xsl:with-param name="data-name" select="'style'"/>
      <xsl:with-param name="data-value" select="@CSSTYLE"/>
    </xsl:call-template>
  </xsl:template>

  <!-- A highlighter pen marks its text, and is a field of its name. -->
  <xsl:template match="PN">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="'pen'"/>
      <xsl:with-param name="data-name" select="'pen'"/>
      <xsl:with-param name="data-value" select="@PNNAME"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="FD">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="'field'"/>
      <xsl:with-param name="data-name" select="'field'"/>
      <xsl:with-param name="data-value" select="@FDNAME"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The custom heading of a record: its heading in the contents. -->
  <xsl:template match="BH">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="'custom-heading'"/>
    </xsl:call-template>
  </xsl:template>

  <!-- ============================================================ -->
  <!-- Links, destinations, pop-up windows and notes                -->
  <!-- ============================================================ -->

  <!-- Only the first destination of a name is an anchor: a second one
       would be a duplicate id, and the link report names it. -->
  <xsl:template match="JD">
    <xsl:if test="generate-id(key('destination', @DESTIN)[1]) = generate-id()">
      <span class="destination">
        <xsl:attribute name="id">
          <xsl:call-template name="name-anchor">
            <xsl:with-param name="prefix" select="'jd-'"/>
            <xsl:with-param name="name" select="@DESTIN"/>
          </xsl:call-template>
        </xsl:attribute>
      </span>
    </xsl:if>
  </xsl:template>

  <xsl:template match="BK">
    <xsl:if test="generate-id(key('bookmark', @BKNAME)[1]) = generate-id()">
      <span class="bookmark" data-bookmark="{@BKNAME}">
        <xsl:attribute name="id">
          <xsl:call-template name="name-anchor">
            <xsl:with-param name="prefix" select="'bk-'"/>
            <xsl:with-param name="name" select="@BKNAME"/>
          </xsl:call-template>
        </xsl:attribute>
      </span>
    </xsl:if>
  </xsl:template>

  <!-- A jump link: to its destination on whatever page it is, or to
       another infobase's output, a folder beside this one named after
       that infobase's file. A destination that does not exist leaves the
       text without a link; the link report names it. -->
  <xsl:template match="JL">
    <xsl:variable name="anchor">
      <xsl:call-template name="name-anchor">
        <xsl:with-param name="prefix" select="'#jd-'"/>
        <xsl:with-param name="name" select="@JLDESTIN"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="target" select="key('destination', @JLDESTIN)[1]"/>
    <xsl:choose>
      <xsl:when test="normalize-space(@INFOBASE) != ''">
        <xsl:variable name="infobase">
          <xsl:call-template name="infobase-folder">
            <xsl:with-param name="name" select="normalize-space(@INFOBASE)"/>
          </xsl:call-template>
        </xsl:variable>
        <a class="jump other-infobase" data-infobase="{@INFOBASE}"
           href="{concat('../', str:encode-uri($infobase, true()), '/index.html', $anchor)}">
          <xsl:apply-templates/>
        </a>
      </xsl:when>
      <xsl:when test="$target">
        <xsl:variable name="page">
          <xsl:call-template name="page-of">
            <xsl:with-param name="node" select="$target"/>
          </xsl:call-template>
        </xsl:variable>
        <a class="jump" href="{concat($page, $anchor)}">
          <xsl:apply-templates/>
        </a>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="inline">
          <xsl:with-param name="class" select="'jump broken'"/>
          <xsl:with-param name="title" select="concat('No destination ', @JLDESTIN)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The folder of another infobase's pages: its file name without the
       folders and the extension (C:\Infobases\Bylaws.NFO gives Bylaws). -->
  <xsl:template name="infobase-folder">
    <xsl:param name="name"/>
    <xsl:variable name="file" select="translate($name, '\', '/')"/>
    <xsl:choose>
      <xsl:when test="contains($file, '/')">
        <xsl:call-template name="infobase-folder">
          <xsl:with-param name="name" select="substring-after($file, '/')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="contains($file, '.') and substring-before($file, '.') != ''">
        <xsl:call-template name="without-extension">
          <xsl:with-param name="name" select="$file"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$file"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="without-extension">
    <xsl:param name="name"/>
    <xsl:value-of select="substring-before($name, '.')"/>
    <xsl:if test="contains(substring-after($name, '.'), '.')">
      <xsl:text>.</xsl:text>
      <xsl:call-template name="without-extension">
        <xsl:with-param name="name" select="substring-after($name, '.')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- Query and program links run things the page cannot: their text,
       with the query or command in the title. -->
  <xsl:template match="QL">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="'query-link'"/>
      <xsl:with-param name="title" select="@QUERY"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="PL">
    <xsl:call-template name="inline">
      <xsl:with-param name="class" select="'program-link'"/>
      <xsl:with-param name="title" select="@COMMAND"/>
    </xsl:call-template>
  </xsl:template>

  <!-- An object link: to the object's file where it was copied. -->
  <xsl:template match="OL">
    <xsl:variable name="name" select="string(@OLNAME)"/>
    <xsl:variable name="file" select="$object-files[@name = $name][1]"/>
    <xsl:choose>
      <xsl:when test="$file">
        <a class="object-link" href="{$file/@file}" data-object="{$name}">
          <xsl:apply-templates/>
        </a>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="inline">
          <xsl:with-param name="class" select="'object-link'"/>
          <xsl:with-param name="data-name" select="'object'"/>
          <xsl:with-param name="data-value" select="@OLNAME"/>
          <xsl:with-param name="title" select="@OLNAME"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A pop-up window is shown where its link text stands: the link text
       opens it. A window that no link text refers to opens from a marker
       of its own. -->
  <xsl:template match="PW">
    <xsl:if test="not(key('link-text', @PWID))">
      <xsl:call-template name="window">
        <xsl:with-param name="class" select="'popup'"/>
        <xsl:with-param name="window" select="."/>
        <xsl:with-param name="summary" select="'Pop-up'"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template match="LT">
    <xsl:variable name="window" select="key('window', @REF)[1]"/>
    <xsl:choose>
      <xsl:when test="$window and generate-id(key('link-text', @REF)[1]) = generate-id()">
        <xsl:call-template name="window">
          <xsl:with-param name="class" select="'popup'"/>
          <xsl:with-param name="window" select="$window"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="inline">
          <xsl:with-param name="class" select="'link-text'"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="NT">
    <xsl:call-template name="window">
      <xsl:with-param name="class" select="'note'"/>
      <xsl:with-param name="window" select="."/>
      <xsl:with-param name="summary" select="'Note'"/>
    </xsl:call-template>
  </xsl:template>

  <!-- $window's text in a details element: the link text (the context
       node's content) or $summary is what the reader opens it by. -->
  <xsl:template name="window">
    <xsl:param name="class"/>
    <xsl:param name="window"/>
    <xsl:param name="summary"/>
    <xsl:variable name="width">
      <xsl:call-template name="declaration">
        <xsl:with-param name="property" select="'width'"/>
        <xsl:with-param name="value" select="$window/@PWWIDTH | $window/@NTWIDTH"/>
      </xsl:call-template>
    </xsl:variable>
    <details class="{$class}" data-window="{$window/@PWID | $window/@NTID}">
      <summary>
        <xsl:choose>
          <xsl:when test="$summary != ''">
            <xsl:value-of select="$summary"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:apply-templates/>
          </xsl:otherwise>
        </xsl:choose>
      </summary>
      <div class="window">
        <xsl:if test="$width != ''">
          <xsl:attribute name="style"><xsl:value-of select="normalize-space($width)"/></xsl:attribute>
        </xsl:if>
        <xsl:apply-templates select="$window/node()"/>
      </div>
    </details>
  </xsl:template>

  <!-- ============================================================ -->
  <!-- Tags that stand alone                                        -->
  <!-- ============================================================ -->

  <xsl:template match="TB">
    <span class="tab"><xsl:text>&#9;</xsl:text></span>
  </xsl:template>

  <xsl:template match="PB">
    <span class="page-break"></span>
  </xsl:template>

  <!-- Filled in when a page is printed: the page number, time, date,
       last change, infobase title, author, file name and query. -->
  <xsl:template match="GP | GT | GD | GM | GI | GA | GF | GQ">
    <span class="generated" data-code="{local-name()}">
      <xsl:if test="self::GI">
        <xsl:value-of select="$page-title"/>
      </xsl:if>
    </span>
  </xsl:template>

  <!-- An object: its image, or a link to its file, where the definition
       file names one that is there; else its name in a frame of its
       size. An object of the 4.x form has its name and size in attributes
       of their own; one read by its position may still name its type
       first. -->
  <xsl:template match="OB">
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="@OBJECT">
          <xsl:value-of select="@OBJECT"/>
        </xsl:when>
        <xsl:when test="starts-with(@OBNAME, 'FO:') or starts-with(@OBNAME, 'OL:')">
          <xsl:value-of select="substring(@OBNAME, 4)"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="@OBNAME"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="file" select="$object-files[@name = $name][1]"/>
    <xsl:variable name="style">
      <xsl:call-template name="declaration">
        <xsl:with-param name="property" select="'width'"/>
        <xsl:with-param name="value" select="(@OBJWIDTH | @OBWIDTH)[number(.) &gt; 0]"/>
      </xsl:call-template>
      <xsl:call-template name="declaration">
        <xsl:with-param name="property" select="'height'"/>
        <xsl:with-param name="value" select="(@OBJHEIGHT | @OBHEIGHT)[number(.) &gt; 0]"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$file/@image = 'yes'">
        <img class="object" src="{$file/@file}" alt="{$name}" title="{$name}">
          <xsl:if test="$style != ''">
            <xsl:attribute name="style"><xsl:value-of select="normalize-space($style)"/></xsl:attribute>
          </xsl:if>
        </img>
      </xsl:when>
      <xsl:when test="$file">
        <a class="object" href="{$file/@file}" data-object="{$name}"><xsl:value-of select="$name"/></a>
      </xsl:when>
      <xsl:otherwise>
        <span class="object" data-object="{$name}" title="{$name}">
          <xsl:if test="$style != ''">
            <xsl:attribute name="style"><xsl:value-of select="normalize-space($style)"/></xsl:attribute>
          </xsl:if>
          <xsl:value-of select="$name"/>
        </span>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Paragraph formats are taken up by their block; the definition-file
       reference, groups, tab stops, the level code and the infobase
       information show nothing in the text. -->
  <xsl:template match="AP | BP | BR | IN | JU | LH | LS | LW | PS | DI | GR | TSGROUP | TS
                       | LV | VI | TT | RE | AU | AS | SU | RM"/>

  <xsl:template match="comment()"/>

  <!-- Text: a line end inside a block is a line break. -->
  <xsl:template match="text()" name="line-breaks">
    <xsl:param name="text" select="string(.)"/>
    <xsl:choose>
      <xsl:when test="contains($text, '&#10;')">
        <xsl:value-of select="substring-before($text, '&#10;')"/>
        <br/>
        <xsl:call-template name="line-breaks">
          <xsl:with-param name="text" select="substring-after($text, '&#10;')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$text"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ============================================================ -->
  <!-- Codes kept as processing instructions                        -->
  <!-- ============================================================ -->

  <xsl:template match="processing-instruction('FLATFILE')">
    <xsl:call-template name="kept-code">
      <xsl:with-param name="name">
        <xsl:call-template name="code-name"/>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- One case for each kept code that is to show something; none does
       yet. Named pop-ups (DP, PX), web links (WW), shading (SD) and the
       keep codes read as the text around them. -->
  <xsl:template name="kept-code">
    <xsl:param name="name"/>
  </xsl:template>

  <!-- An element of a later vocabulary: its text. -->
  <xsl:template match="*">
    <xsl:apply-templates/>
  </xsl:template>

</xsl:stylesheet>
