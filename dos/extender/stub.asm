; The real-mode part of the DOS extender: an MZ program that takes extended memory (XMS, or the
; BIOS figure where no XMS driver is loaded), switches to 32-bit flat protected mode and starts
; the extender's kernel (kernel.bin, linked at KERNEL_BASE), which loads the program appended to
; the .EXE. It stays resident below 1 MB and serves the kernel's calls of DOS and the BIOS:
; rc_enter switches back to real mode, runs one interrupt or far call, and returns.
;   nasm -f bin -o stub.exe stub.asm     (kernel.bin in the current directory)

KERNEL_BASE     equ 0x180000        ; where kernel.ld links the kernel
HEADER_SIZE     equ 32
RM_STACK_SIZE   equ 4096
TRANSFER_SIZE   equ 0x8000          ; the buffer for DOS calls that take memory below 1 MB

; Selectors; the kernel knows the first two and those of the thread pointer (boot_info.h).
SEL_FLAT_CODE   equ 0x08
SEL_FLAT_DATA   equ 0x10
SEL_STUB_CODE16 equ 0x18
SEL_STUB_DATA16 equ 0x20
SEL_STUB_CODE32 equ 0x28
SEL_STUB_DATA32 equ 0x30
GDT_ENTRIES     equ 10              ; 7..9: the thread areas the program asks for

; Operations of a real-mode call (RealRegs.Op).
OP_INT          equ 0
OP_FAR_CALL     equ 1
OP_EXIT         equ 2

bits 16
section .text start=0

; The MZ header: the resident part is everything up to resident_end; the kernel image lies
; inside it, the program to run follows the whole stub in the file.
file_start:
        db 'MZ'
        dw (stub_file_size % 512)               ; bytes in the last page
        dw (stub_file_size + 511) / 512         ; pages
        dw 0                                    ; relocations
        dw HEADER_SIZE / 16                     ; header paragraphs
        dw (bss_end - bss_start + 15) / 16      ; extra paragraphs at least
        dw (bss_end - bss_start + 15) / 16      ; and at most
        dw 0                                    ; SS (relative)
        dw rm_stack_top                         ; SP
        dw 0                                    ; checksum
        dw start                                ; IP
        dw 0                                    ; CS (relative)
        dw 0x1c                                 ; relocation table
        dw 0                                    ; overlay
        times HEADER_SIZE - ($ - file_start) db 0
header_end:

section .code vstart=0 follows=.text
image_start:
start:
        mov ax, cs
        mov ds, ax
        mov [psp_seg], es
        mov [stub_seg], ax
        mov ss, ax
        mov sp, rm_stack_top
        ; Give DOS back what is above the stub, for the shell and the programs it runs.
        mov bx, bss_end
        add bx, 15
        shr bx, 4
        add bx, ax
        sub bx, [psp_seg]
        mov ah, 0x4a
        int 0x21

        ; A memory manager that runs DOS in virtual 8086 mode does not let us switch.
        smsw ax
        test al, 1
        jz .real_mode
        mov dx, msg_v86
        jmp fail
.real_mode:
        mov ax, [psp_seg]
        mov [boot_psp], ax
        mov es, ax
        mov ax, [es:0x2c]
        mov [boot_env], ax
        mov ax, [stub_seg]
        mov [boot_stub], ax
        mov [rc_rm_seg], ax
        movzx eax, ax
        shl eax, 4
        mov [stub_linear], eax
        add eax, transfer_buffer
        mov [boot_transfer], eax
        mov word [boot_transfer_seg], ds
        mov dword [boot_transfer_size], TRANSFER_SIZE
        mov eax, [stub_linear]
        add eax, rc_regs
        mov [boot_regs], eax
        mov eax, [stub_linear]
        add eax, gdt
        mov [boot_gdt], eax

        call take_memory
        ; The kernel and the program lie at fixed addresses in extended memory.
        mov eax, [boot_mem_base]
        cmp eax, KERNEL_BASE
        ja .no_room
        mov eax, [boot_mem_base]
        add eax, [boot_mem_size]
        cmp eax, KERNEL_BASE + 0x200000
        jae .room
.no_room:
        mov dx, msg_memory
        jmp fail
.room:
        ; Ctrl-C and Ctrl-Break are ignored; a critical error fails the call.
        push ds
        mov ax, 0x2523
        mov dx, on_ctrl_c
        int 0x21
        mov ax, 0x2524
        mov dx, on_critical_error
        int 0x21
        pop ds

        ; The descriptors that depend on where DOS loaded us.
        mov eax, [stub_linear]
        mov bx, SEL_STUB_CODE16
        call set_base
        mov bx, SEL_STUB_DATA16
        call set_base
        mov bx, SEL_STUB_CODE32
        call set_base
        mov bx, SEL_STUB_DATA32
        call set_base
        mov eax, [stub_linear]
        add eax, gdt
        mov [gdtr + 2], eax

        cli
        lgdt [gdtr]
        mov eax, cr0
        or al, 1
        mov cr0, eax
        jmp dword SEL_STUB_CODE32:pm_start

; Sets the base of the descriptor BX to EAX.
set_base:
        mov [gdt + bx + 2], ax
        push eax
        shr eax, 16
        mov [gdt + bx + 4], al
        mov [gdt + bx + 7], ah
        pop eax
        ret

; Extended memory: the largest XMS block, locked, with the A20 line on; without an XMS driver
; what the BIOS reports above 1 MB, A20 switched on through the BIOS or port 0x92.
take_memory:
        mov ax, 0x4300
        int 0x2f
        cmp al, 0x80
        jne .bios
        push es
        mov ax, 0x4310
        int 0x2f
        mov [xms_entry], bx
        mov [xms_entry + 2], es
        pop es
        mov ah, 0x03                            ; global enable A20
        call far [xms_entry]
        mov ah, 0x08                            ; largest free block in KB
        xor bl, bl
        call far [xms_entry]
        test ax, ax
        jz .xms_failed
        mov [xms_kb], ax
        mov dx, ax
        mov ah, 0x09
        call far [xms_entry]
        test ax, ax
        jz .xms_failed
        mov [xms_handle], dx
        mov ah, 0x0c                            ; lock: DX:BX is the physical address
        call far [xms_entry]
        test ax, ax
        jz .xms_failed
        mov [boot_mem_base], bx
        mov [boot_mem_base + 2], dx
        movzx eax, word [xms_kb]
        shl eax, 10
        mov [boot_mem_size], eax
        mov byte [xms_used], 1
        ret
.xms_failed:
        mov dx, msg_xms
        jmp fail
.bios:
        mov ah, 0x88
        int 0x15
        movzx eax, ax
        shl eax, 10
        mov [boot_mem_size], eax
        mov dword [boot_mem_base], 0x100000
        mov ax, 0x2401
        int 0x15
        in al, 0x92
        or al, 2
        and al, 0xfe
        out 0x92, al
        ret

; Prints the $-ended message at DS:DX and ends with status 255.
fail:
        mov ah, 0x09
        int 0x21
        mov ax, 0x4cff
        int 0x21

on_ctrl_c:
        iret

; DOS asks what to do about a critical error (a drive not ready, a write-protected disk): the
; call fails, no "Abort, Retry, Fail" is asked, and the program reports the failed operation.
on_critical_error:
        mov al, 3
        iret

; ---- the real-mode call, entered from the kernel with a 32-bit far call -------------------
bits 32
pm_start:
        mov ax, SEL_FLAT_DATA
        mov ds, ax
        mov es, ax
        mov fs, ax
        mov gs, ax
        mov ss, ax
        ; The kernel image to its address, then its entry with the boot record.
        cld
        mov esi, [cs:stub_linear]
        add esi, kernel_image
        mov edi, KERNEL_BASE
        mov ecx, (kernel_image_end - kernel_image + 3) / 4
        rep movsd
        mov ebx, [cs:stub_linear]
        add ebx, boot_info
        jmp SEL_FLAT_CODE:KERNEL_BASE

rc_enter:
        pushad
        push ds
        push es
        push fs
        push gs
        mov ax, SEL_STUB_DATA32
        mov ds, ax
        mov [rc_saved_esp], esp
        sidt [pm_idtr_saved]
        jmp SEL_STUB_CODE16:rc_pm16
bits 16
rc_pm16:
        mov ax, SEL_STUB_DATA16
        mov ds, ax
        mov es, ax
        mov fs, ax
        mov gs, ax
        mov ss, ax
        mov eax, cr0
        and al, 0xfe
        mov cr0, eax
        db 0xea                                 ; jmp far stub_seg:rc_rm
        dw rc_rm
rc_rm_seg:
        dw 0
rc_rm:
        mov ax, cs
        mov ds, ax
        mov ss, ax
        mov sp, rm_stack_top
        lidt [rm_idtr]
        mov al, [rc_regs + RR_INT]
        mov [rc_int + 1], al
        jmp short .patched                      ; the changed instruction is fetched anew
.patched:
        mov eax, [rc_regs + RR_EAX]
        mov ebx, [rc_regs + RR_EBX]
        mov ecx, [rc_regs + RR_ECX]
        mov edx, [rc_regs + RR_EDX]
        mov esi, [rc_regs + RR_ESI]
        mov edi, [rc_regs + RR_EDI]
        mov ebp, [rc_regs + RR_EBP]
        cmp byte [rc_regs + RR_OP], OP_EXIT
        je rc_exit
        push word [rc_regs + RR_DS]
        mov es, [rc_regs + RR_ES]
        cmp byte [rc_regs + RR_OP], OP_FAR_CALL
        je rc_far_call
        pop ds
        sti
rc_int:
        int 0x21
        jmp short rc_done
rc_far_call:
        pop ds
        sti
        call far [cs:rc_regs + RR_FAR]
rc_done:
        cli
        push ds
        push cs
        pop ds
        mov [rc_regs + RR_EAX], eax
        mov [rc_regs + RR_EBX], ebx
        mov [rc_regs + RR_ECX], ecx
        mov [rc_regs + RR_EDX], edx
        mov [rc_regs + RR_ESI], esi
        mov [rc_regs + RR_EDI], edi
        mov [rc_regs + RR_EBP], ebp
        pop word [rc_regs + RR_DS]
        mov [rc_regs + RR_ES], es
        pushf
        pop word [rc_regs + RR_FLAGS]
        ; Clean flags for protected mode: DOS's EXEC returns with the nested-task bit set, and
        ; the kernel's next IRET would then try a task switch.
        push word 0x0002
        popf
        lgdt [gdtr]
        mov eax, cr0
        or al, 1
        mov cr0, eax
        jmp dword SEL_STUB_CODE32:rc_back
bits 32
rc_back:
        mov ax, SEL_STUB_DATA32
        mov ds, ax
        lidt [pm_idtr_saved]
        mov ax, SEL_FLAT_DATA
        mov ss, ax
        mov esp, [rc_saved_esp]
        pop gs
        pop fs
        pop es
        pop ds
        popad
        retf
bits 16

; The end: extended memory back to the XMS driver, then DOS's end with the status in AL.
rc_exit:
        push eax
        cmp byte [xms_used], 0
        je .terminate
        mov dx, [xms_handle]
        mov ah, 0x0d
        call far [xms_entry]
        mov dx, [xms_handle]
        mov ah, 0x0a
        call far [xms_entry]
.terminate:
        sti
        pop eax
        mov ah, 0x4c
        int 0x21

; ---- data --------------------------------------------------------------------------------
align 8
gdt:
        dq 0
        dw 0xffff, 0, 0x9a00, 0x00cf            ; flat code, 32-bit, 4 GB
        dw 0xffff, 0, 0x9200, 0x00cf            ; flat data
        dw 0xffff, 0, 0x9a00, 0x0000            ; stub code, 16-bit, 64 KB
        dw 0xffff, 0, 0x9200, 0x0000            ; stub data, 16-bit, 64 KB
        dw 0xffff, 0, 0x9a00, 0x00cf            ; stub code, 32-bit
        dw 0xffff, 0, 0x9200, 0x00cf            ; stub data, 32-bit
        times (GDT_ENTRIES - 7) dq 0
gdtr:
        dw GDT_ENTRIES * 8 - 1
        dd 0
rm_idtr:
        dw 0x3ff
        dd 0
align 4
pm_idtr_saved:
        dw 0
        dd 0
stub_linear     dd 0
psp_seg         dw 0
stub_seg        dw 0
xms_entry       dd 0
xms_handle      dw 0
xms_kb          dw 0
xms_used        db 0
rc_saved_esp    dd 0

; The boot record the kernel receives (boot_info.h has the same layout).
align 4
boot_info:
                dd 0x4b453332                   ; 'KE32'
boot_stub       dw 0
boot_psp        dw 0
boot_env        dw 0
boot_transfer_seg dw 0
boot_transfer   dd 0
boot_transfer_size dd 0
boot_mem_base   dd 0
boot_mem_size   dd 0
boot_regs       dd 0
boot_gdt        dd 0
boot_call       dd rc_enter
                dw SEL_STUB_CODE32
                dw 0
boot_image      dd stub_file_size               ; where the program starts in the .EXE

; One real-mode call: the registers in and out (RealRegs in boot_info.h).
RR_EAX  equ 0
RR_EBX  equ 4
RR_ECX  equ 8
RR_EDX  equ 12
RR_ESI  equ 16
RR_EDI  equ 20
RR_EBP  equ 24
RR_DS   equ 28
RR_ES   equ 30
RR_FLAGS equ 32
RR_OP   equ 34
RR_INT  equ 35
RR_FAR  equ 36
align 4
rc_regs:
        times 40 db 0

msg_v86         db 'KE: Der Prozessor laeuft im virtuellen 8086-Modus; ', \
                   'bitte ohne Speichermanager starten.', 13, 10, '$'
msg_xms         db 'KE: Der XMS-Treiber gibt keinen Erweiterungsspeicher.', 13, 10, '$'
msg_memory      db 'KE: Zu wenig Erweiterungsspeicher (mindestens 3 MB ab 1 MB).', 13, 10, '$'

align 16
kernel_image:
        incbin "kernel.bin"
kernel_image_end:
align 16
resident_end:
stub_file_size equ HEADER_SIZE + (resident_end - image_start)

section .bss nobits
bss_start:
        resb RM_STACK_SIZE
rm_stack_top:
        alignb 16
transfer_buffer:
        resb TRANSFER_SIZE
bss_end:
