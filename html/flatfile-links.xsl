<?xml version="1.0" encoding="UTF-8"?>
<!-- The links of a FLATFILE document that lead nowhere, one line each, in
     document order within each kind:

       jump links whose destination is not in the document (links to
       another infobase are not checked: its destinations are not here);
       destinations given again under a name already used;
       named pop-up links whose pop-up is not defined.

     Each line names the record by its anchor in the pages (its record ID
     where it has one, else its place among the records) and its
     heading. -->
<xsl:stylesheet version="1.0"
                xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:exsl="http://exslt.org/common"
                exclude-result-prefixes="exsl">

  <xsl:include href="flatfile-common.xsl"/>

  <xsl:output method="text" encoding="UTF-8"/>

  <!-- The titles of the named pop-ups defined, as kept codes: the last
       parameter of DP. -->
  <xsl:variable name="popup-titles-tree">
    <xsl:for-each select="//processing-instruction('FLATFILE')">
      <xsl:variable name="name">
        <xsl:call-template name="code-name"/>
      </xsl:variable>
      <xsl:if test="$name = 'DP'">
        <xsl:variable name="count">
          <xsl:call-template name="code-parameter-count"/>
        </xsl:variable>
        <title>
          <xsl:call-template name="code-parameter">
            <xsl:with-param name="index" select="$count"/>
          </xsl:call-template>
        </title>
      </xsl:if>
    </xsl:for-each>
  </xsl:variable>
  <xsl:variable name="popup-titles" select="exsl:node-set($popup-titles-tree)/title"/>

  <xsl:template match="/">
    <xsl:for-each select="//JL[normalize-space(@INFOBASE) = ''][not(key('destination', @JLDESTIN))]">
      <xsl:call-template name="where"/>
      <xsl:text>jump link "</xsl:text>
      <xsl:call-template name="link-text"/>
      <xsl:value-of select="concat('&quot; to &quot;', @JLDESTIN, '&quot;: no such destination.&#10;')"/>
    </xsl:for-each>

    <xsl:for-each select="//JD[generate-id(key('destination', @DESTIN)[1]) != generate-id()]">
      <xsl:call-template name="where"/>
      <xsl:value-of select="concat('destination &quot;', @DESTIN, '&quot; given again; the first is in ')"/>
      <xsl:call-template name="record-name">
        <xsl:with-param name="node" select="key('destination', @DESTIN)[1]"/>
      </xsl:call-template>
      <xsl:text>.&#10;</xsl:text>
    </xsl:for-each>

    <xsl:for-each select="//processing-instruction('FLATFILE')">
      <xsl:variable name="name">
        <xsl:call-template name="code-name"/>
      </xsl:variable>
      <xsl:if test="$name = 'PX'">
        <xsl:variable name="title">
          <xsl:call-template name="code-parameter">
            <xsl:with-param name="index" select="2"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:if test="not($popup-titles[. = $title])">
          <xsl:call-template name="where"/>
          <xsl:text>named pop-up link "</xsl:text>
          <xsl:call-template name="kept-link-text"/>
          <xsl:value-of select="concat('&quot; to &quot;', $title, '&quot;: no such pop-up.&#10;')"/>
        </xsl:if>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- "Record r1-4-2 "Curlew": ", "Record id-1A "Moorings": ", or
       "Before the first record: ". -->
  <xsl:template name="where">
    <xsl:variable name="name">
      <xsl:call-template name="record-name"/>
    </xsl:variable>
    <xsl:value-of select="concat(translate(substring($name, 1, 1), 'rb', 'RB'), substring($name, 2), ': ')"/>
  </xsl:template>

  <xsl:template name="record-name">
    <xsl:param name="node" select="."/>
    <xsl:variable name="record" select="$node/ancestor-or-self::*[self::LEVEL or self::RD][1]"/>
    <xsl:choose>
      <xsl:when test="$record">
        <xsl:text>record </xsl:text>
        <xsl:call-template name="record-anchor">
          <xsl:with-param name="record" select="$record"/>
        </xsl:call-template>
        <xsl:variable name="heading">
          <xsl:call-template name="record-heading">
            <xsl:with-param name="record" select="$record"/>
            <xsl:with-param name="limit" select="60"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:if test="$heading != ''">
          <xsl:value-of select="concat(' &quot;', $heading, '&quot;')"/>
        </xsl:if>
      </xsl:when>
      <xsl:otherwise>before the first record</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="link-text">
    <xsl:variable name="text">
      <xsl:apply-templates mode="plain"/>
    </xsl:variable>
    <xsl:call-template name="shorten">
      <xsl:with-param name="text" select="normalize-space($text)"/>
      <xsl:with-param name="limit" select="60"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The link text of a link kept as a code: the text beside it up to
       the next kept code (its EL). -->
  <xsl:template name="kept-link-text">
    <xsl:variable name="start" select="generate-id()"/>
    <xsl:variable name="text">
      <xsl:apply-templates mode="plain"
          select="following-sibling::node()
                    [generate-id(preceding-sibling::processing-instruction('FLATFILE')[1]) = $start]"/>
    </xsl:variable>
    <xsl:call-template name="shorten">
      <xsl:with-param name="text" select="normalize-space($text)"/>
      <xsl:with-param name="limit" select="60"/>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
