#pragma once
// A record of a delimited file for an outside body ("|" between or after the
// fields), declared as a list of fields: name, kind, where the value comes
// from. The number and order of a record's fields live in its declaration;
// one writer serves every layout, with one rule per kind:
//   Text, Code  the value's text under the file's text rule (below);
//   Number      digits, "-" first when negative, zeros on the left up to the
//               field's `digitos`; a null is empty;
//   Money       the amount in cents, at least three digits, the field's
//               `formato` (the decimal separator) before the last two, "-"
//               first when negative; a null is zero;
//   Date, Time  in the field's `formato` ("ddMMyyyy" and "HH:mm:ss" by
//               default); a null or invalid one is empty.
//
// The text rule is the file's (FormatoDelimitado): what a separator and a
// line break inside a value become, so a value never splits a field or a
// record, and whether the blanks at the ends go. The file's rounding of
// amounts to cents is its own too.
//
//   constexpr FormatoDelimitado kFormato{.separadorAposCada = true};
//   inline const DelimitedLayout kIdrec{"IDREC", kFormato, {
//       {"REG",    Kind::Code, constant("IDREC")},
//       {"CODIGO", Kind::Code, column("CODIGO")},
//   }};
//   montarRegistroDelimitado(kIdrec, MapaValores{{"CODIGO", u"0588"_s}});   // "IDREC|0588|"
#include "core/ArquivoTexto.h"
#include "core/RecordLayout.h"

#include <cstddef>
#include <functional>
#include <string>

namespace tavrin {

struct FormatoDelimitado {
    char16_t separador = u'|';
    // Every field followed by the separator ("A|B|"), or only between them ("A|B").
    bool separadorAposCada = false;
    // A separator inside a text: a blank, or taken out.
    enum class Separador { Branco, Retirado } separadorNoTexto = Separador::Branco;
    // A line break inside a text: every CR and LF a blank; each break (CR LF,
    // or a lone CR or LF) one blank; or kept as it is.
    enum class Quebra { BrancoPorCaractere, BrancoPorQuebra, Mantida } quebras = Quebra::BrancoPorCaractere;
    // The blanks at both ends of a text taken off (after the rules above).
    bool aparar = false;
    Rounding arredondamento = Rounding::HalfAwayFromZero;
};

struct CampoDelimitado {
    QString nome;
    Kind kind = Kind::Text;
    Origem origem;
    QString formato = {}; // Money: the decimal separator; Date, Time: the format
    int digitos = 0;      // Number: the least number of digits
};

struct DelimitedLayout {
    QString nome;
    FormatoDelimitado formato;
    std::vector<CampoDelimitado> campos;
};

// One value per field of the layout, by its index (a constant field's value
// is its text and this is not asked).
using ValorPorCampo = std::function<ValorFixo(std::size_t indice, const CampoDelimitado& campo)>;

// One field's text by its kind and the layout's rules; FalhaArquivo naming
// the layout and the field when the value is not of the field's kind.
QString formatarCampoDelimitado(const DelimitedLayout& layout, const CampoDelimitado& campo, const ValorFixo& valor);

// The record's text (no line end).
QString montarRegistroDelimitado(const DelimitedLayout& layout, const ValoresRegistro& valores);
QString montarRegistroDelimitado(const DelimitedLayout& layout, const MapaValores& valores);
QString montarRegistroDelimitado(const DelimitedLayout& layout, const ValorPorCampo& valores);

// The record's Windows-1252 bytes, then `fimDeLinha`, appended to `destino`:
// for files of hundreds of thousands of lines, with no text per field or per
// line in between.
void acrescentarRegistroDelimitado(std::string& destino, const DelimitedLayout& layout, const ValorPorCampo& valores,
                                   const char* fimDeLinha = "\r\n");

// A file of delimited records (see ArquivoTexto): a record that cannot be
// written names the file's layout, the record's number and the field.
class ArquivoDelimitado {
public:
    ArquivoDelimitado(const QString& caminho, Codificacao codificacao);

    void escrever(const DelimitedLayout& layout, const ValoresRegistro& valores);
    void escrever(const DelimitedLayout& layout, const MapaValores& valores);
    // Records written so far.
    int registros() const { return arquivo_.linhas(); }
    void concluir() { arquivo_.concluir(); }

private:
    ArquivoTexto arquivo_;
};

} // namespace tavrin
