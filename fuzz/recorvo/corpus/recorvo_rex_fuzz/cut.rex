<?xml version="1.0" encoding="UTF-8"?>
<recording>
    <file>a.rex</file>
    <version>3</version>
    <datetime>2026-12-17 01:00:00.000</datetime>
    <datagrams>
        <datagram>
            <interval>0</interval>
            <timestamp>2026-12-17 01:02:03.004</timestamp>
            <size>3</size>
            <data>300003</data>
        </datagram>
        <datagram>
            <interval>40<