; The kernel's entry and its trap stubs. KernelEntry clears the kernel's bss, takes the kernel
; stack and calls KernelMain with the boot record the stub passes in EBX. Every vector the
; kernel serves (the processor's exceptions and int 0x80) arrives at OnTrap with a TrapFrame
; (trap_frame.h); what OnTrap leaves in the frame is what the program continues with.
bits 32
extern KernelMain
extern OnTrap
extern KernelBssStart
extern KernelBssEnd
global KernelEntry
global TrapStubs
global StartProgram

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
        jmp eax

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

section .bss
alignb 16
        resb 16384
kernel_stack_top:
