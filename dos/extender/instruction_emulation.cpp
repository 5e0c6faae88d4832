// CMOVcc and the long no-op decoded the way the processor would: prefixes, ModRM, SIB and
// displacement with 32-bit addressing; the condition from the saved flags.
#include "instruction_emulation.h"

#include "boot_info.h"
#include "kernel_lib.h"
#include "real_mode.h"

namespace dosx {
namespace {

// Runs CMOVcc and the long no-op in software after the processor has raised the invalid-opcode
// exception for them. OnTrap passes the trap frame; EmulateInstruction walks the bytes at its EIP
// with a local pointer, asks Condition whether the move takes place, writes the target register
// into the frame and advances EIP by the bytes consumed. A false return leaves the frame
// untouched, and OnTrap then goes on to Crash.
constexpr uint32_t Carry = 1, Parity = 4, Zero = 0x40, Sign = 0x80, Overflow = 0x800;

// The upper three bits of the code pick the test and bit 0 negates it: code 5 (not equal) selects
// case 2, the zero flag, and then inverts it.
bool Condition(uint32_t flags, int code) {
    const bool cf = flags & Carry, pf = flags & Parity, zf = flags & Zero, sf = flags & Sign,
               of = flags & Overflow;
    bool result = false;
    switch (code >> 1) {
        case 0:
            result = of;
            break;
        case 1:
            result = cf;
            break;
        case 2:
            result = zf;
            break;
        case 3:
            result = cf || zf;
            break;
        case 4:
            result = sf;
            break;
        case 5:
            result = pf;
            break;
        case 6:
            result = sf != of;
            break;
        case 7:
            result = zf || sf != of;
            break;
    }
    return (code & 1) ? !result : result;
}

uint32_t RegisterValue(TrapFrame& frame, int number) {
    return number == 4 ? frame.ProgramEsp() : frame.Register(number);
}

}  // namespace

uint32_t ThreadAreaBase(uint32_t selector) {
    // The low three bits of a selector are not part of the offset, so 0x33 means the entry at byte
    // 0x30. A descriptor scatters its base over bytes 2, 3, 4 and 7.
    const uint8_t* entry = At<uint8_t>(Boot->Gdt) + (selector & ~7u);
    return uint32_t(entry[2] | entry[3] << 8 | entry[4] << 16 | uint32_t(entry[7]) << 24);
}

bool EmulateInstruction(TrapFrame& frame) {
    const uint8_t* code = At<uint8_t>(frame.Eip);
    const uint8_t* at = code;
    bool wordOperand = false;
    uint32_t segmentBase = 0;
    for (;; ++at) {
        if (*at == 0x66) {
            wordOperand = true;
        } else if (*at == 0x65) {
            segmentBase = ThreadAreaBase(frame.Gs);
        } else if (*at == 0x64) {
            segmentBase = ThreadAreaBase(frame.Fs);
        } else if (*at == 0x26 || *at == 0x2e || *at == 0x36 || *at == 0x3e) {
        } else {
            break;
        }
    }
    // endbr32 and rdsspd, no-ops to a processor without shadow stacks: made a no-op this one
    // knows, so each traps only once.
    if (at == code && at[0] == 0xf3 && at[1] == 0x0f && at[2] == 0x1e && (at[3] & 0xc0) == 0xc0) {
        // This is lea esi,[esi+0]: also four bytes long, and it changes neither registers nor
        // flags. EIP stays where it is, so the program resumes on the patched bytes.
        static const uint8_t LeaNoOp[4] = {0x8d, 0x74, 0x26, 0x00};
        memcpy(At<uint8_t>(frame.Eip), LeaNoOp, 4);
        return true;
    }
    // 0F 18..1F: the prefetch hints and the long no-op.
    const bool longNoOp = at[0] == 0x0f && at[1] >= 0x18 && at[1] <= 0x1f;
    if (at[0] != 0x0f || ((at[1] & 0xf0) != 0x40 && !longNoOp)) {
        return false;
    }
    const int condition = at[1] & 15;
    const uint8_t modrm = at[2];
    at += 3;
    const int mod = modrm >> 6, reg = (modrm >> 3) & 7, rm = modrm & 7;
    uint32_t source;
    if (mod == 3) {
        if (longNoOp) {
            frame.Eip += uint32_t(at - code);
            return true;
        }
        source = frame.Register(rm);
    } else {
        uint32_t address = 0;
        if (rm == 4) {
            const uint8_t sib = *at++;
            const int scale = sib >> 6, index = (sib >> 3) & 7, base = sib & 7;
            if (index != 4) {
                address += RegisterValue(frame, index) << scale;
            }
            // Base 5 with mod 0 stands for a 32-bit displacement without a base register, not for
            // EBP.
            if (base == 5 && mod == 0) {
                uint32_t displacement;
                memcpy(&displacement, at, 4);
                at += 4;
                address += displacement;
            } else {
                address += RegisterValue(frame, base);
            }
        } else if (rm == 5 && mod == 0) {
            uint32_t displacement;
            memcpy(&displacement, at, 4);
            at += 4;
            address = displacement;
        } else {
            address = RegisterValue(frame, rm);
        }
        if (mod == 1) {
            address += uint32_t(int32_t(int8_t(*at++)));
        } else if (mod == 2) {
            uint32_t displacement;
            memcpy(&displacement, at, 4);
            at += 4;
            address += displacement;
        }
        address += segmentBase;
        // The operand of a long no-op is decoded only for its length and never read, since its
        // address need not be valid. 0F 1F 44 00 00 has a SIB byte and an 8-bit displacement, so
        // EIP moves by 5.
        if (longNoOp) {
            frame.Eip += uint32_t(at - code);
            return true;
        }
        source = 0;
        // Read before the condition is tested, as the processor does: a move not taken still
        // accesses its memory operand.
        memcpy(&source, At<uint8_t>(address), wordOperand ? 2 : 4);
    }
    if (Condition(frame.Eflags, condition)) {
        uint32_t& target = frame.Register(reg);
        // A 16-bit move must keep the upper half of the register.
        target = wordOperand ? (target & 0xffff0000u) | (source & 0xffff) : source;
    }
    frame.Eip += uint32_t(at - code);
    return true;
}

}  // namespace dosx
