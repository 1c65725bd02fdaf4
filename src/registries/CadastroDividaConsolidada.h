#pragma once
// The consolidated-debt registry (TFrmCadDividaConsolidada) and, per debt,
// its monthly interest entries (JurosDivida). The fiscal annexes read the
// debt types by their numbers: 7 and 8 are the court-ordered payments, so
// the numbers below never change. The journal turns every interest entry
// into a pair of lines in its month, which is why a month other than the
// active one is warned about and an entry keeps its ID when altered.
#include "registries/RegistryDef.h"
#include "db/Dataset.h"

#include <QStringList>
#include <memory>

namespace tavrin {

class TDMCadastro;

inline const QString kMsgDividaInvalida =
    QStringLiteral("Informações Inválidas para Gravação. Preencha todos os campos!");
// Said under the refusal when the list of the field left empty has nothing to pick.
inline const QString kMsgDividaSemCredores =
    QStringLiteral("Nenhum credor cadastrado: cadastre-o em Execução Orçamentária → \"Fornecedores\" (ou importe "
                   "\"Fornecedores\" do exercício anterior) e abra esta janela de novo.");
inline const QString kMsgDividaSemUnidades =
    QStringLiteral("Nenhuma unidade gestora cadastrada: cadastre-a em Tabelas → \"Informações da Unidade Gestora\" e "
                   "abra esta janela de novo.");
inline const QString kMsgDividaJaCadastrada = QStringLiteral("Registro já Cadastrado no Sistema para este ano...");
inline const QString kMsgDividaNaoCadastrada = QStringLiteral("Registro não cadastrado no Sistema!");
inline const QString kMsgDividaReferenciada =
    QStringLiteral("Não foi possível excluir este registro, pois ainda existe referência para ela no sistema!");
inline const QString kDescricaoDividaPadrao = QStringLiteral("Dívida Consolidada Interna junto ao ");
inline const QString kMsgCompetenciaDiferente =
    QStringLiteral("A competência informada está diferente da competência ativa!\rIsso afetará os Lançamentos "
                   "Contábeis da competência "
                   "%1, o Anexo VI do RREO, bem como o saldo das contas da MSC.");
inline const QString kMsgAnoCompetenciaJuros =
    QStringLiteral("O ANO da competência deve ser o mesmo do exercício corrente!");
inline const QString kMsgMesCompetenciaJuros = QStringLiteral("O MÊS da competência deve ser um mês válido!");
inline const QString kMsgValorJurosZero = QStringLiteral("O valor informado deve ser maior que R$ 0.00 (zero)!");
inline const QString kMsgContaJurosGrupo =
    QStringLiteral("É necessário que a conta de DÉBITO ou CRÉDITO esteja no grupo 3 (VPD) ou 4 (VPA)");
inline const QString kMsgJurosInvalido = QStringLiteral("Informações inválidas para gravação!");
inline const QString kMsgConfirmaExclusaoJuros = QStringLiteral("Confirma a exclusão do registro?");
// The caption of the interest entry's account.
inline const QString kRotuloContaJuros = QStringLiteral("Conta de VPA/VPD");
inline const QString kMsgJurosReferenciado =
    QStringLiteral("Não é possível excluir este registro, pois ainda existe referência para ela no sistema!");

// The captions of the debt's fields; a refused save names them.
inline const QString kRotuloNumeroDivida = QStringLiteral("Nº Termo Parcelamento");
inline const QString kRotuloDataDivida = QStringLiteral("Data (Termo Parcelamento)");
inline const QString kRotuloAnoDivida = QStringLiteral("Ano (Termo Parcelamento)");
inline const QString kRotuloOrigemDivida = QStringLiteral("Origem da Dívida");
inline const QString kRotuloTipoDivida = QStringLiteral("Tipo da Dívida");
inline const QString kRotuloContaDivida = QStringLiteral("Contábil (PCASP) - F1");
inline const QString kRotuloPrincipalDivida = QStringLiteral("Valor PRINCIPAL ");
inline const QString kRotuloCredorDivida = QStringLiteral("Credor da Dívida");
inline const QString kRotuloParcelasDivida = QStringLiteral("Nº de Parcelas");
inline const QString kRotuloVencimentoDivida = QStringLiteral("Dia do Vencimento");
inline const QString kRotuloDescricaoDivida = QStringLiteral("Descrição");
inline const QString kRotuloUnidadeDivida = QStringLiteral("Unidade Gestora");

// Debt types (TIPO) in the order of the radio group.
inline const QStringList kTiposDivida = {QStringLiteral("INSS"),
                                         QStringLiteral("RPPS"),
                                         QStringLiteral("FGTS"),
                                         QStringLiteral("PASEP"),
                                         QStringLiteral("Companhia de Abastecimento"),
                                         QStringLiteral("Companhia de Energia"),
                                         QStringLiteral("Precatórios T.J."),
                                         QStringLiteral("Precatórios T.R.T."),
                                         QStringLiteral("Outros")};
inline constexpr int kTipoDividaPrecatorioTJ = 7;
inline constexpr int kTipoDividaPrecatorioTRT = 8;

// "Já existe o Tipo da Dívida INSS cadastrada no sistema.\r\rDeseja realmente incluir?"
QString perguntaMesmoTipoDivida(int tipo);
// "O ano de referência não pode ser superior a ao exercício de 2021."
QString msgAnoDividaSuperior(const QString& exercicio);

RegistryDef registroDividaConsolidada();

// The debt whose interest entries the interest window shows, set just before it opens.
struct DividaSelecionada {
    int id = 0;
    QString origem;
};
DividaSelecionada& dividaSelecionada();

// The interest entries of one debt ("Juros da Dívida").
class JurosDivida {
public:
    enum class Modo { Lista, Inclusao, Alteracao };

    JurosDivida(int idDivida, QString origem);
    ~JurosDivida();

    QString titulo() const;      // "Dívida: 3 - PARCELAMENTO INSS"
    db::Dataset& dados() const;  // cdsTBJuros_Divida: the debt's entries
    db::Dataset& contas() const; // the interest account list
    Modo modo() const { return modo_; }

    void abrir();
    bool incluir();
    bool alterar();
    void definir(const QString& coluna, const db::Value& v);
    // The account the chart's pick window answered (F1): the list is read
    // again and the entry takes it when it is one of the list; otherwise the
    // message naming it, and false.
    bool escolherConta(const QString& codigo);
    db::Database& banco() const;
    QString texto(const QString& coluna) const;
    // Leaving the month box: false sends the cursor back.
    bool sairMes();
    // Leaving the value box: false sends the cursor back (the value is then 0).
    bool sairValor();
    bool gravar();
    void cancelar();
    bool excluir();
    // "Voltar": the list closes and the account list goes back to the debt accounts.
    void voltar();

private:
    bool mesValido(bool avisarDiferenca);

    std::shared_ptr<TDMCadastro> dm_;
    int idDivida_;
    QString origem_;
    Modo modo_ = Modo::Lista;
};

} // namespace tavrin
