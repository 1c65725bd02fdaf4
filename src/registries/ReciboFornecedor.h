#pragma once
// The standard receipt of a creditor (tab "Recibo Padronizado"): tbRecibo
// keeps one row per creditor, so a new receipt starts from the last one's
// amounts and history. Percentages turn into amounts of the gross value;
// the net value is the gross less the five deductions, exact to the cent.
//
//   ReciboFornecedor r(*TdmFornec::criar());
//   r.abrir(codigoFornecedor);  r.definirValor(bruto);  r.aplicarPercentual(Deducao::Iss, pct);
//   DadosRecibo d = r.gravar(dataDigitada);   // then TQr_Relatorio_Recibo(d)
#include "core/Currency.h"

#include <QString>
#include <array>

namespace tavrin {

class TdmFornec;

inline const QString kMsgInformeEmpenhoRecibo = QStringLiteral("Informe um número de empenho válido.");
inline const QString kMsgEmpenhoNaoCadastradoRecibo = QStringLiteral("Empenho não cadastrado!");

// The five deductions in the order of the form, with their tbRecibo columns.
enum class Deducao { Iss = 0, Irrf, Inss, PrevProp, Outros };
inline const std::array<QString, 5> kColunasDeducao = {QStringLiteral("VLISS"), QStringLiteral("VLIRRF"),
                                                       QStringLiteral("VLINSS"), QStringLiteral("VLPREVPROP"),
                                                       QStringLiteral("VLOUTROS")};

// What the receipt prints.
struct DadosRecibo {
    QString nome, endereco, cidade, documento, rotuloDocumento, historico;
    QString data;                  // as typed, "dd/mm/aaaa"; "" when not typed
    QString banco, agencia, conta; // all three or none
    Currency valor;
    std::array<Currency, 5> deducoes{};
    Currency liquido() const;
};

class ReciboFornecedor {
public:
    explicit ReciboFornecedor(TdmFornec& dm);
    ~ReciboFornecedor();

    // "&Recibo" on the creditor `codigo`: false when it does not exist.
    bool abrir(int codigo);
    const DadosRecibo& dados() const { return dados_; }
    QString historico() const;
    void definirHistorico(const QString& t);
    Currency valor() const;
    void definirValor(Currency v);
    Currency deducao(Deducao d) const;
    void definirDeducao(Deducao d, Currency v);
    // Leaving a percentage box: the deduction := gross × percentage / 100.
    void aplicarPercentual(Deducao d, Currency percentual);
    // "Copiar": the history of commitment `numero`.
    bool copiarEmpenho(const QString& numero);
    // "Vis&ualizar" / "I&mprimir": writes the row and answers what to print.
    DadosRecibo gravar(const QString& dataDigitada);
    // "&Voltar": the row is left as it was.
    void voltar();

private:
    TdmFornec& dm_;
    DadosRecibo dados_;
};

} // namespace tavrin
