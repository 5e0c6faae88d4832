; The kernel's entry and its trap stubs. KernelEntry clears the kernel's bss, takes the kernel
; stack and calls KernelMain with the boot record the stub passes in EBX. Every vector the
; kernel serves (the processor's exceptions, int 0x80 and the PICs' interrupts) arrives at
; OnTrap with a TrapFrame (trap_frame.h); what OnTrap leaves in the frame is what the program
; continues with. The program runs with interrupts on, the kernel with them off.
bits 32
extern KernelMain
extern OnTrap
extern KernelBssStart
extern KernelBssEnd
global KernelEntry
global TrapStubs
global IrqStubs
global StartProgram
global RunSignalHandler

IRQ_MARK        equ 0x100               ; added to the vector of a hardware interrupt

section .text.entry
KernelEntry:
        cld
        mov edi, KernelBssStart
        mov ecx, KernelBssEnd
        sub ecx, edi
        shr ecx, 2
        xor eax, eax
        rep stosd
        mov esp, kernel_stack_top
        push ebx
        call KernelMain
        hlt

section .text
; StartProgram(stack, entry): the program's registers as Linux leaves them at a start.
StartProgram:
        mov eax, [esp + 8]
        mov esp, [esp + 4]
        xor ebx, ebx
        xor ecx, ecx
        xor edx, edx                            ; no function for the end from a loader
        xor esi, esi
        xor edi, edi
        xor ebp, ebp
        sti
        jmp eax

; RunSignalHandler(handler, signal, stack top): the program's handler called as Linux calls it
; (the signal, then a null siginfo and context), on the given stack with interrupts on; the
; handler that returns ends the program with 128 + the signal.
RunSignalHandler:
        mov eax, [esp + 4]
        mov ecx, [esp + 8]
        mov esp, [esp + 12]
        push dword 0
        push dword 0
        push ecx
        push dword signal_returned
        sti
        jmp eax
signal_returned:
        mov ebx, [esp]
        add ebx, 128
        mov eax, 252                            ; exit_group
        int 0x80

%macro TRAP 1
trap_%1:
%if %1 = 8 || (%1 >= 10 && %1 <= 14) || %1 = 17
        push dword %1
%else
        push dword 0
        push dword %1
%endif
        jmp trap_common
%endmacro

%assign vector 0
%rep 20
        TRAP vector
%assign vector vector + 1
%endrep
        TRAP 128

; Vectors 8..15 are the processor's exceptions and, where the BIOS put them, the master PIC's
; IRQ 0..7 too: the PIC's in-service bit tells an interrupt from an exception (whose error code,
; where it has one, is already on the stack).
%macro SHARED 1
shared_%1:
        push eax
        mov al, 0x0b                            ; OCW3: read the in-service register
        out 0x20, al
        in al, 0x20
        test al, 1 << (%1 - 8)
        mov al, 0x0a                            ; back to the request register
        out 0x20, al
        pop eax
        jz trap_%1
        push dword 0
        push dword IRQ_MARK + %1
        jmp trap_common
%endmacro

%assign vector 8
%rep 8
        SHARED vector
%assign vector vector + 1
%endrep

; The slave PIC's IRQ 8..15 at 0x70..0x77.
%macro IRQ 1
irq_%1:
        push dword 0
        push dword IRQ_MARK + %1
        jmp trap_common
%endmacro

%assign vector 0x70
%rep 8
        IRQ vector
%assign vector vector + 1
%endrep

trap_common:
        pushad
        push ds
        push es
        push fs
        push gs
        mov ax, 0x10
        mov ds, ax
        mov es, ax
        push esp
        call OnTrap
        add esp, 4
        pop gs
        pop fs
        pop es
        pop ds
        popad
        add esp, 8
        iretd

section .rodata
; The stubs' addresses, vectors 0..19 and then 0x80.
TrapStubs:
%assign vector 0
%rep 20
        dd trap_ %+ vector
%assign vector vector + 1
%endrep
        dd trap_128
; The hardware interrupts' stubs, vectors 8..15 and then 0x70..0x77.
IrqStubs:
%assign vector 8
%rep 8
        dd shared_ %+ vector
%assign vector vector + 1
%endrep
%assign vector 0x70
%rep 8
        dd irq_ %+ vector
%assign vector vector + 1
%endrep

section .bss
alignb 16
        resb 16384
kernel_stack_top:
