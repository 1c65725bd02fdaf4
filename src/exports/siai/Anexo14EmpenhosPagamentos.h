#pragma once
// SIAI annex 14 of the 2018 and 2019 editions: every commitment, liquidation
// (with its invoice), payment, retention, annulment and reversal of the
// bimester, one by one, for the managing unit in the run's scope. The rows
// are read once per section with their look-ups by key (lerMovimentoAnexo14)
// and written by escreverAnexo14, which a test feeds rows of its own; the
// generator of each edition writes the file and then the people file PES_
// (PessoasSiai.h) into the same folder.
//
//   GerarSIAI_Anexo14_EmpenhosPagamentos_2019(banco, valores, arquivoAnexoSiai(pasta, "A14_", valores.periodo()));
#include "core/Currency.h"
#include "db/Database.h"
#include "exports/siai/ValoresSiai.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

// Fields mirror the columns of their tables.
struct EmpenhoA14 {
    std::int64_t NEMP = 0;
    QDate DATA;
    Currency VALOR;
    QString FORNECEDOR; // a CPF behind three zeros, or a CNPJ
    int TPCREDOR = 0;   // 1 a person
    QString ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, DETALHE_FT;
    QString TPEMPENHO; // "1" ordinary, "2" estimated, "3" global
    QString NUMEROLICI, TPLICI, HISTORICO;
};

struct LicitacaoA14 {
    QString TIPOLICI;
    QDate DTHOMOLOG;
    QString RECIBO_TCE;
};

struct LiquidacaoA14 {
    std::int64_t CODIGO = 0, EMPENHO = 0;
    std::optional<int> PARCELA;
    QDate DATA;
    Currency VALOR;
    QString ORGAO, OPERADOR, NUMERONF, SERIENF;
    QDate DATANF;
    std::int64_t TIPO_NF = 0;
    QString CHAVE_NFE;
};

// A row of tbCaixa: a payment, a retention or a reversal of a payment.
struct CaixaA14 {
    std::int64_t CODIGO = 0, CHAVE = 0, CODCONTA = 0, NEMP = 0;
    int RD = 0;
    std::optional<int> PARCELA;
    QDate DATAMOV;
    Currency VALOR, VL_EMP;
    QString RETENCAO, CHEQUE, DOC_DEBAUT, HISTORICO;
};

struct ContaA14 {
    QString BANCO, AGENCIA, CONTA;
    std::optional<std::int64_t> TIPO_RETENCAO;
};

// An annulment of a commitment (LIQUIDACAO 0) or a reversal of a liquidation.
struct EstornoA14 {
    std::int64_t CODIGO = 0, EMPENHO = 0, LIQUIDACAO = 0;
    QString ORGAO;
    QDate DATA;
    Currency VALOR;
    QString MOTIVO;
};

struct MovimentoAnexo14 {
    // The bimester's rows, in the order they are written.
    std::vector<EmpenhoA14> empenhos;           // NEMP order
    std::vector<LiquidacaoA14> liquidacoes;     // CODIGO order
    std::vector<CaixaA14> pagamentos;           // payments and retentions, NEMP order
    std::vector<EstornoA14> anulacoes;          // EMPENHO order
    std::vector<EstornoA14> estornosLiquidacao; // EMPENHO order
    std::vector<CaixaA14> estornosPagamento;    // NEMP order
    // Look-ups by key. A payment's commitment or liquidation is looked up
    // here only: the reader loads every one a written row names, with what
    // the records take of it (a commitment's number, creditor and organ; a
    // liquidation's number, instalment and operator).
    std::map<std::int64_t, EmpenhoA14> empenhosPorNumero;
    std::map<std::int64_t, std::vector<LiquidacaoA14>> liquidacoesPorEmpenho; // CODIGO order
    std::map<std::pair<QString, QString>, LicitacaoA14> licitacoes;           // NUMERO, TIPOLICI
    std::map<QString, QString> cpfOrdenadorPorOrgao;
    std::map<std::int64_t, ContaA14> contas; // by CODIGO
    // Payment entries of the unit by commitment and instalment: whether the
    // entry had a cheque and an automatic-debit document (the first entry).
    std::map<std::pair<std::int64_t, int>, std::pair<bool, bool>> documentosPagamento;
    QString cnpjEntidade, cpfGestor;
};

// The installation's legacy operator codes and their CPFs (Config
// folder, siai-operadores.txt, "code;CPF" a line); empty when missing.
std::map<QString, QString> lerOperadoresSiai(const QString& pastaConfiguracao);

// The rows of the run's bimester and scope, for the managing unit.
MovimentoAnexo14 lerMovimentoAnexo14(db::Database& banco, const ValoresSiai& v);

void escreverAnexo14(const QString& arquivo, const ValoresSiai& v, int edicao, const MovimentoAnexo14& m,
                     const std::map<QString, QString>& operadores);

// The file and then PES_ in the same folder.
void GerarSIAI_Anexo14_EmpenhosPagamentos_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo14_EmpenhosPagamentos_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo);

// The pieces of a record whose rule is a table.
QString modalidadeLicitacaoSiai(const QString& tipoLici); // "0042" when not a modality
QString grupoRecursoSiai(const QString& fonte);           // "001" to "006"
QString tipoEmpenhoSiai(const QString& tpEmpenho);        // "O", "E", "G"; blank otherwise
QString elementoDespesaSiai(const QString& ndesp);        // six characters
int fonteSiai2018(const QString& fonte);                  // the 2018 SIAI source code
// Whole days from 31 December of `ano` to `geracao`; 1 when not after it.
int diasAposExercicioSiai(int ano, const QDate& geracao);

} // namespace tavrin
