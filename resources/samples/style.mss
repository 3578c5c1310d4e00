<?xml version="1.0" encoding="UTF-8"?>
<map>
  <meta>
    <name>start-sample</name>
    <title>Start sample map style</title>
    <description>Shorelines, lake shores (large lakes bolder) and national borders on the display's grey background</description>
    <author>Orvex</author>
    <version>1</version>
    <comment></comment>
  </meta>
  <style>
    <class name="border">
      <color>#8c2020</color>
      <pen>
        <line>dash</line>
        <width>1</width>
      </pen>
      <brush>
        <pattern>solid</pattern>
      </brush>
    </class>
    <class name="coastline">
      <color>#15304f</color>
      <pen>
        <line>solid</line>
        <width>2</width>
      </pen>
      <brush>
        <pattern>solid</pattern>
      </brush>
    </class>
    <class name="lake">
      <color>#0b4f8c</color>
      <pen>
        <line>solid</line>
        <width>2</width>
      </pen>
      <brush>
        <pattern>solid</pattern>
      </brush>
    </class>
    <class name="small lake">
      <color>#4a7cab</color>
      <pen>
        <line>solid</line>
        <width>1</width>
      </pen>
      <brush>
        <pattern>solid</pattern>
      </brush>
    </class>
  </style>
</map>
