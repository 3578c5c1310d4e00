<?xml version="1.0" encoding="UTF-8"?>
<index>
    <version>1</version>
    <description>fuzz</description>
    <files>
        <file>
            <path>a.reb</path>
        </file>
        <file>
            <path>sub/b.rex</path>
        </file>
        <file/>
    </files>
</index>
