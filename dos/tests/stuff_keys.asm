; STUFFKEY.COM: puts the keys named on its command line (key codes in hexadecimal, e.g.
; "2448 1C0D 2E03") into the BIOS keyboard buffer (int 16h, function 05h), so that the program
; started next reads them as typed: the tests' way to the real keyboard path.
;   nasm -f bin -o STUFFKEY.COM stuff_keys.asm
org 100h
        mov si, 81h
next:
        xor cx, cx
        xor bx, bx                              ; digits read
digit:
        lodsb
        cmp al, '0'
        jb end_of_word
        cmp al, '9'
        jbe decimal
        or al, 20h
        cmp al, 'a'
        jb end_of_word
        cmp al, 'f'
        ja end_of_word
        sub al, 'a' - 10
        jmp short add_digit
decimal:
        sub al, '0'
add_digit:
        shl cx, 4
        or cl, al
        inc bx
        jmp short digit
end_of_word:
        test bx, bx
        jz skip
        push ax
        mov ah, 05h
        int 16h
        pop ax
skip:
        cmp al, 0dh
        jne next
        mov ax, 4c00h
        int 21h
