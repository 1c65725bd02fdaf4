#pragma once
// Budget reservations (tbReservaOrc): part of an appropriation's free
// balance set aside for a procurement process; what is reserved and not
// released lowers SaldoDotacao. This is the register behind
// TFrmReservaOrcamentaria: the list and its searches, the lookup of the
// appropriation, the checks made when a field is left, the save and the
// delete. It works on dmFinanceiroAux.cdsTBReservaOrc; the form binds its
// edits to that dataset's fields.
//
//   CadastroReservaOrc cad(ContextoReserva::atual());
//   cad.consultar(ConsultaReserva::Todos);
//   cad.incluir();  cad.localizarPorCodigo("12");  ... cad.gravar();
#include "core/Mensagens.h"
#include "core/Currency.h"
#include "db/Dataset.h"
#include "execution/DotacoesUnidade.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace tavrin {

class TdmFinanceiroAux;

inline const QString kCaptionReservaOrc = QStringLiteral("Cadastro de Reservas Orçamentárias");
inline const QString kMsgDotacaoOutraUnidade =
    QStringLiteral("Dotação Orçamentária pertencente a outra Unidade Gestora, ou não localizada no Sistema!");
inline const QString kMsgSaldoInsuficienteReserva =
    QStringLiteral("Saldo insuficiente para reservar esse valor!\rO Sistema fará o ajuste do valor reservado.");
inline const QString kMsgLiberadoAcimaReserva =
    QStringLiteral("Você só pode liberar até o limite do valor reservado!\rO Sistema fará o ajuste do valor liberado.");
inline const QString kMsgDataReservaInvalida = QStringLiteral("Informe uma data válida para a reserva.");
inline const QString kSaldoZero = QStringLiteral("Saldo disponível R$ 0,00");

// The classification lists of the register's lookups. Element 09 is not
// offered for reservations; the sources are the active ones of the version
// bound as :versao.
inline const QString kSqlAcoesReserva = QStringLiteral("select * from tbAcao order by codigo");
inline const QString kSqlNaturezasReserva =
    QStringLiteral("select * from tbNDesp where substring(codigo from 5 for 2) <> '09' order by codigo");
inline const QString kSqlFontesReserva =
    QStringLiteral("select * from tbFonte where ativa = 'S' and versao = :versao order by codigo");

// The working values the register needs.
struct ContextoReserva {
    QString competencia; // MMAAAA
    QString unidade;     // UnidadeGestora
    QString cpfOperador;
    int nivel = 0; // NivelAcesso
    static ContextoReserva atual();
};

// Only levels 1 and 2 keep reservations.
bool nivelReservaPermitido(int nivel);

enum class ConsultaReserva { Todos, Acao, Codigo, Processo };

class CadastroReservaOrc {
public:
    enum class Modo { Lista, Inclusao, Alteracao };

    explicit CadastroReservaOrc(ContextoReserva contexto);
    ~CadastroReservaOrc();

    db::Dataset& reservas() { return ds_; }
    Modo modo() const { return modo_; }
    QString ano() const { return ctx_.competencia.mid(2, 4); }

    // Reopens the list; by action only with exactly 4 characters (otherwise
    // the list stays as it is). Answers whether the list was reopened.
    bool consultar(ConsultaReserva consulta, const QString& texto = {});

    // "&Incluir": a new row with both amounts 0; "&Alterar": edits the
    // current row (false on an empty list); "&Sair" of the maintenance tab.
    void incluir();
    bool alterar();
    void cancelar();

    // Lookup of the appropriation into the pending row: found, its
    // classification is copied and the balance computed; not found, the
    // classification is cleared, the warning shown and the balance is zero.
    bool localizarPorCodigo(const QString& codigoReduzido);
    bool localizarPorClassificacao(const QString& acao, const QString& ndesp, const QString& fonte);
    // The appropriation of the current row (alter mode), for the labels.
    void mostrarDotacaoAtual();

    const std::optional<Dotacao>& dotacao() const { return dotacao_; }
    Currency saldo() const { return saldo_; }
    QString textoOrgao() const;
    QString textoDotacao() const;
    QString textoSaldo() const;
    bool saldoNegativo() const { return saldo_ < Currency(); }

    // Leaving the amount fields: the amount is adjusted with a warning.
    void sairValorReserva();
    void sairValorLiberado();
    // Leaving the date: false (after the message) when the focus must go back.
    bool sairData();

    // "&Gravar": the checks, the question, the save. The code of the row
    // saved, or nullopt when nothing was saved.
    std::optional<int> gravar();
    // "&Excluir": the question, then the delete; a refusal of the database
    // leaves the row and says nothing. True when the row went.
    bool excluir();

private:
    void copiarDotacao(const std::optional<Dotacao>& d);
    void posicionar(int codigo);

    ContextoReserva ctx_;
    std::shared_ptr<TdmFinanceiroAux> dm_;
    db::Database& banco_;
    db::Dataset& ds_;
    Modo modo_ = Modo::Lista;
    std::optional<Dotacao> dotacao_;
    Currency saldo_;
};

} // namespace tavrin
