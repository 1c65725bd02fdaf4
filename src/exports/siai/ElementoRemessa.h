#pragma once
// An element of a SIAI planning remittance (ppa.xml, ldo.xml, loa.xml, the
// credit decrees): a value element written on one line, or a parent whose
// children stand on the lines below it. The blocks of a file are built as
// these trees and RemessaXML writes them; each line's blanks come from its
// depth, so moving an element moves its whole subtree with it.
//
// The court's layout does not step every level by two blanks: where it
// departs from that, the file's LeiauteRemessa says so by element name.
//
//   ElementoRemessa despesas(QStringLiteral("despesasA02"));
//   despesas.filho(QStringLiteral("despesaA02")).valor(QStringLiteral("codigoDespesa"), codigo);
//   remessa.escrever(despesas);
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class ElementoRemessa {
public:
    // A parent element (its tags on lines of their own, even without children).
    explicit ElementoRemessa(QString nome);
    // A value element: the text as it is, escaped when written.
    ElementoRemessa(QString nome, QString texto);

    ElementoRemessa(ElementoRemessa&&) noexcept = default;
    ElementoRemessa& operator=(ElementoRemessa&&) noexcept = default;

    // Adds a value element and returns this one, so values chain.
    ElementoRemessa& valor(const QString& nome, const QString& texto);
    // Adds a parent element and returns it to be filled.
    ElementoRemessa& filho(const QString& nome);
    // Adds an element built apart and returns it.
    ElementoRemessa& acrescentar(ElementoRemessa elemento);

    const QString& nome() const { return nome_; }
    // Empty for a parent element.
    const std::optional<QString>& texto() const { return texto_; }
    const std::vector<std::unique_ptr<ElementoRemessa>>& filhos() const { return filhos_; }

private:
    QString nome_;
    std::optional<QString> texto_;
    std::vector<std::unique_ptr<ElementoRemessa>> filhos_;
};

// Where the court's layout places an element otherwise than two blanks
// beyond its parent.
struct PassoRemessa {
    const char* elemento = "";
    std::optional<int> recuo{};        // blanks beyond the parent's opening tag
    std::optional<int> recuoFilhos{};  // the same for its children without a step of their own
    int recuoFecho = 0;                // blanks added before its closing tag
    bool brancoAposFecho = false;      // one blank after its closing tag
    bool linhaVaziaAntesFecho = false; // an empty line before its closing tag
};
using LeiauteRemessa = std::vector<PassoRemessa>;

// The two blanks per level of every element the layout does not name.
inline constexpr int kRecuoRemessa = 2;

} // namespace tavrin
