/* The extender's kernel: one flat image at a fixed address in extended memory, entry first. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(KernelEntry)
SECTIONS
{
    . = 0x180000;
    .text : { *(.text.entry) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .bss : { KernelBssStart = .; *(.bss .bss.* COMMON) . = ALIGN(4); KernelBssEnd = .; }
    /DISCARD/ : { *(.eh_frame) *(.comment) *(.note*) }
}
