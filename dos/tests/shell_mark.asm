; SHELLMRK.COM: a stand-in for the command interpreter in the tests (COMSPEC): it leaves the
; file SHELL.RAN behind and ends, so a test sees that the program it started ran and returned.
;   nasm -f bin -o SHELLMRK.COM shell_mark.asm
org 100h
        mov ah, 3ch
        xor cx, cx
        mov dx, marker
        int 21h
        jc done
        mov bx, ax
        mov ah, 3eh
        int 21h
done:
        mov ax, 4c00h
        int 21h
marker  db 'SHELL.RAN', 0
