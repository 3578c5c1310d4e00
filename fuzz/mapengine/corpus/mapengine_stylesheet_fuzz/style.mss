<?xml version="1.0" encoding="UTF-8"?>
<map>
  <meta>
    <name>ops</name>
    <title>Operations</title>
    <description></description>
    <author></author>
    <version></version>
    <comment></comment>
  </meta>
  <style>
    <class name="runway">
      <color>#0a141e</color>
      <pen>
        <color>#00ff00</color>
        <line>dashdot</line>
        <width>3</width>
      </pen>
      <brush>
        <pattern>cross</pattern>
      </brush>
      <font>
        <family>DejaVu Sans</family>
        <point>11</point>
      </font>
    </class>
    <class name="taxi"><color>yellow</color><pen><line>DASH</line><width>x</width></pen></class>
  </style>
</map>
