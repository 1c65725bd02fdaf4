#pragma once
// A budget commitment (tbEmpenho) and its save: the collected rules of the
// "&Gravar" button, the required fields, the balance check and the number
// of the work group's block. The balance check, the number and the insert
// happen in one transaction that first locks the appropriation row, so two
// workstations cannot together commit more than the free balance; a number
// taken by another workstation meanwhile makes the save retry with the next
// one. A refused save consumes no number.
//
//   Empenho e; ... fill it ...
//   EstadoEmpenho estado;                 // what the form knows beyond the row
//   GravacaoEmpenho g(banco, ContextoEmpenho::atual());
//   if (auto nemp = g.gravar(e, estado)) ...
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

inline const QString kCaptionEmpenho = QStringLiteral("Cadastro de Empenhos");
inline const QString kMsgErrosEmpenho = QStringLiteral("Os seguintes erro(s) devem ser solucionados: \r");
inline const QString kMsgCamposObrigatoriosEmpenho =
    QStringLiteral("Campos de preenchimento obrigatórios vazio. Por favor preencher para continuar.");
// A service type typed that the registry lacks (a new year ships none).
inline const QString kMsgTipoServicoNaoCadastrado =
    QStringLiteral("O Tipo de Serviço informado não está cadastrado. Cadastre-o pelo botão \"...\" ao lado de \"Tipo "
                   "de Serviço*\" ou em Tabelas → Tabelas → \"Tipo de Serviço de Despesa\".");
inline const QString kMsgConfirmarGravacaoEmpenho = QStringLiteral("Confirmar a gravação deste Empenho?");
inline const QString kMsgSaldoFichaInsuficiente = QStringLiteral("Saldo da Ficha Finaceira Insuficiente.");
inline const QString kMsgEmpenhoJaCadastrado = QStringLiteral("Número do Empenho já cadastrado no Sistema.");
inline const QString kMsgEmpenhoInvalido = QStringLiteral("Número do Empenho inválido.");
inline const QString kMsgErroGravacaoEmpenho = QStringLiteral("Erro na gravação do Empenho.");
inline const QString kMsgErroAlteracaoEmpenho = QStringLiteral("Erro na alteração do Empenho.");
inline const QString kMsgFaixaEsgotada =
    QStringLiteral("Não há mais números de Empenho livres na faixa de numeração deste Grupo de Trabalho.");
inline const QString kMsgSemLicitacao100 =
    QStringLiteral("Empenho sem Licitação. A soma dos Empenhos deste Fornecedor, é maior que R$ 100.000,00");
inline const QString kMsgSemLicitacao50 =
    QStringLiteral("Empenho sem Licitação. A soma dos Empenhos deste Fornecedor, é maior que R$ 50.000,00");

// Texts of the collected rules, in the order they are checked.
namespace regra_empenho {
inline const QString kElemento39 =
    QStringLiteral("Para empenhar no Elemento de Despesa 39, é necessário que o credor seja Pessoa Jurídica.");
inline const QString kCompetenciaReferencia = QStringLiteral("Informe a competência de referência desta despesa.");
inline const QString kConvenioCelebracao =
    QStringLiteral("A data do empenho é menor que a data de celebração do convênio.");
inline const QString kConvenioVigencia =
    QStringLiteral("A data do empenho é maior que a data de vigência do convênio.");
inline const QString kNumeroInteiro = QStringLiteral("O número do empenho deverá ser um número inteiro.");
inline const QString kForaDaFaixa =
    QStringLiteral("O Número do Empenho informado estar fora da faixa de numeração para este Grupo de Trabalho.");
inline const QString kForaDaCompetencia = QStringLiteral("Esta numeração não pode ser utilizado na competência ");
inline const QString kDetalheFonte = QStringLiteral("Detalhamento da Fonte vazio.");
inline const QString kSubelementoStn = QStringLiteral("Informe o Subelemento do STN.");
inline const QString kValorZero = QStringLiteral("O valor do empenho deve ser maior que R$ 0,00 (zero).");
inline const QString kDividaConsolidada = QStringLiteral(
    "Para empenhar neste Elemento de Despesa, é necessário preencher as informações sobre a Dívida Consolidada.");
inline const QString kObra = QStringLiteral(
    "Para empenhar no Elemento de Despesa \"51\" ou \"39 no sub-elemento 44\" ou \"36 no sub-elemento 30\", é "
    "necessário informar o número da Obra.");
inline const QString kBens =
    QStringLiteral("Para empenhar no Elemento de Despesa 449052 ou 4409061, é necessário informar o código de Bens.");
inline const QString kSubelemento = QStringLiteral("Sub-Elemento de Despesa Inválido.");
// What the journal books the element against and is not registered; each names the element.
QString dividaNaoInformada(const QString& elemento);
QString dividaNaoCadastrada(const QString& elemento, int divida);
QString obraNaoCadastrada(const QString& elemento, const QString& obra);
QString bemNaoCadastrado(const QString& elemento, int bem);
inline const QString kHistorico = QStringLiteral("O Histórico do Empenho deve conter mais de 100 caracteres.");
inline const QString kTipoLicitacao = QStringLiteral("Informe o Tipo da Licitação.");
inline const QString kNumeroLicitacao = QStringLiteral("Informe o Número da Licitação.");
inline const QString kValor100Mil =
    QStringLiteral("O Valor do Empenho é maior que R$ 100.000,00. É necessário informar o número da licitação.");
} // namespace regra_empenho

// Items of the form's lists; the value stored is the item number
// (TPEMPENHO), the item index (TPMETA) or the two-digit index (TPLICI).
inline const QStringList kItensTipoEmpenho{"1 - Ordinário", "2 - Estimado", "3 - Global"};
inline const QStringList kItensTipoMeta{"0 - Despesas Covid (PFEC-Art. 5º, I)",
                                        "1 - Despesas Covid (PFEC-Art. 5º, II)",
                                        "2 - Despesas Covid (PFEC-Art. 2º)",
                                        "3 - Despesas Covid (PFEC-Art. 9º)",
                                        "4 - Obras",
                                        "5 - Combustível",
                                        "6 - Pessoal",
                                        "7 - Outras",
                                        "8 - Adiantamentos",
                                        "9 - Despesa COVID-19"};
inline const QStringList kItensTipoCredor{"1-Pessoa Física", "2-Pessoa Jurídica", "3-Folha de Pagamento"};
inline const QStringList kItensModalidade{
    "00 - Não Utilizado pelo TCE-PB",
    "01 - Concorrência",
    "02 - Tomada de Preços",
    "03 - Convite",
    "04 - Concurso",
    "05 - Leilão",
    "06 - Dispensa por Valor",
    "07 - Dispensa por outros motivos",
    "08 - Inexigível",
    "09 - Sem Licitação",
    "10 - Pregão Eletrônico",
    "11 - Pregão Presencial",
    "12 - Adesão a Registro de Preço",
    "13 - Chamada Pública",
    "14 - RDC - Regime Diferenciado de Contratações Públicas",
    "15 - Lei Nº 13.303/2016",
    "16 - Lei Nº 13.303/2016 (Art. 29 ou 30)",
    "17 - Internacional (GN 2349-9)",
    "18 - Internacional (GN 2350-9)",
    "19 - Contratação Emergencial de Organização (Art. 12, II da Lei Nº 9.454/2011)",
    "20 - Dispensa COVID-19 (Art. 4º da Lei 13.979/2020)",
    "21 - Dispensa (Lei 14.133/21)",
    "22 - Inexigibilidade (Lei 14.133/21)",
    "23 - Concorrência (Lei 14.133/21)",
    "24 - Pregão (Lei 14.133/21)",
    "25 - Concurso (Lei 14.133/21)",
    "26 - Pregão (Medida Provisória 1.047/21)",
    "27 - Dispensa (Medida Provisória 1.047/21)"};
// "Detalhe Fonte" from 2020 (the four-digit code opens each item).
inline const QStringList kItensDetalheFonte{
    "0000 - Sem Detalhamento",
    "1111 - Benefícios previdenciários - Poder Executivo – Plano Previdenciário",
    "1121 - Benefícios previdenciários - Poder Legislativo – Plano Previdenciário",
    "2100 - Recursos destinados ao enfrentamento da COVID-19 no bojo da ação 21C0",
    "2111 - Benefícios previdenciários - Poder Executivo - Plano Financeiro",
    "2121 - Benefícios previdenciários - Poder Legislativo - Plano Financeiro",
    "3110 - Transferências da União decorrentes de emedas parlamentares individuais",
    "3120 - Transferências da União decorrentes de emedas parlamentares de bancada"};
// "Detalhe Fonte" up to 2019 (the trailing blank and the double blank are
// the items' own).
inline const QStringList kItensDetalheFonteAte2019{
    "0000 - Sem Detalhamento ", "0131 - Recursos vinculados ao RPPS -  Poder Executivo Municipal ",
    "0231 - Recursos vinculados ao RPPS -  Poder Legislativo Municipal "};
inline const QStringList kHistoricosTipo{"VALOR QUE ORA SE EMPENHA P/ ATENDER DESPESA COM ",
                                         "IMPORTÂNCIA EMPENHADA P/ PAGAMENTO REFERENTE A ",
                                         "EMPENHO P/ANTENDER DESPESA REFERENTE A COMPRA DE "};

// One row of tbEmpenho; fields spelled as the columns.
struct Empenho {
    int NEMP = 0;
    QDate DATA;
    QString FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO;
    int TPCREDOR = 0;
    int TPSERVICO = 0;
    QString TPEMPENHO = QStringLiteral("1"), TPMETA = QStringLiteral("7");
    Currency VALOR, VL_SDFICHA;
    QString NUMEROLICI, TPLICI = QStringLiteral("09"), UND_GESTORA_LICI;
    QString OBRA = QStringLiteral("N"), NUMEROOBRA, BENS = QStringLiteral("N");
    std::optional<int> NUMEROBENS;
    QString HISTORICO, PROCESSO, MMAAFOLHA, MMAA;
    QDate DATACAD;
    QString ANOLOA, COMP_HISTORICO, CONVENIO, OPERADOR, NOME_EMITENTE;
    std::optional<int> DIVIDACONSOLIDADA;
    QString SUBELEMENTO_STN, DETALHE_FT;
    std::optional<int> ORC_DEMOC;
    // The multiple-commitment run that stored the row: its first number.
    std::optional<int> LOTE_MULTIPLO;

    QString elemento() const { return NDESP.mid(4, 2); }
    QString natureza() const { return NDESP.left(6); }
};

// The working values the save needs.
struct ContextoEmpenho {
    QString competencia; // CompetenciaAtual, MMAAAA
    int grupo = 0;       // GrupoTrabalho
    QString unidade;     // UnidadeGestora
    QString cpfOperador, nomeOperador, tituloEstado, cnpjEntidade;
    int permissao = 0;                       // PermissaoOperador
    QString descricaoGrupo;                  // DescricaoGrupoTrabalho, "G - name" as the status bar shows it
    QString dataProcessamento, dataEnvioTCE; // dd/mm/aaaa or empty
    QString ano() const { return competencia.mid(2, 4); }
    static ContextoEmpenho atual();
};

// What the form knows beyond the row, for the rules of the save.
struct EstadoEmpenho {
    bool inclusao = true;         // ModoCadastro 1; false: alteration
    int tipoCredorFornecedor = 0; // TipoCredorFornecedor
    bool competenciaReferenciaHabilitada = false;
    bool numeroPeloUsuario = false; // "Controle da sequência do empenho feita pelo usuário:"
    QString numeroDigitado;
    bool listaSubelementoStnVazia = false;
    Currency totalSemLicitacao; // TotalSemLicitacao
    QString fornecedorOriginal; // FornecedorOriginal
};

// The number block of a work group: G000001 .. G999999 (group 0: 1 .. 999999).
struct FaixaEmpenho {
    qint64 primeiro, ultimo;
    static FaixaEmpenho doGrupo(int grupo);
    bool contem(qint64 n) const { return n >= primeiro && n <= ultimo; }
};

// A works nature: element 51, 39 with sub-element 044 or 36 with 030 (the
// commitment names its work).
bool naturezaObra(const Empenho& e);

// The list of errors of the save, in the window's order: the save rules of
// TBEMPENHO (regras::regrasDoEmpenho, the table the month's import holds a
// row to) but the required fields' and the balance, with the typed number's
// rules (the block, and the month window read from the block's numbers by
// month) and the amount in cents among them. Also applies what the rules
// imply for the row first: an empty STN list sets "00", no procurement at
// all means modality "09", and modality "09" clears the procurement columns
// (warning when the creditor's commitments without one pass the limit).
QStringList regrasEmpenho(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e, const EstadoEmpenho& estado);

// Numbers a typed number may take in the active competência: above the
// previous month's highest, below the next month's lowest.
struct JanelaMes {
    qint64 minimo, maximo;
};
JanelaMes janelaNumeracao(db::Database& banco, int grupo, const QString& competencia);

class GravacaoEmpenho {
public:
    GravacaoEmpenho(db::Database& banco, ContextoEmpenho ctx);

    // "&Gravar" of a new commitment: the rules, the required fields, the
    // question, then the balance check, numbering and insert. The number
    // stored, or nullopt when nothing was written (after the messages).
    std::optional<int> gravar(Empenho& e, EstadoEmpenho& estado);
    // "&Gravar" of an alteration: the rules, the question, the update (the
    // stamps refreshed; the payments follow a new creditor). False when
    // nothing was written.
    bool alterar(Empenho& e, EstadoEmpenho& estado);

    // One more commitment like one just saved (multiple commitments): the
    // balance check, the block's next number and the insert of the save,
    // without its rules, question or messages. The stamps are the caller's.
    enum class Insercao { Gravado, SemSaldo, Erro };
    Insercao inserirCopia(Empenho& e);

    // The free balance over the year ("12" + year, up to the row's date)
    // found by the last save, for the balance label.
    Currency saldoFicha() const { return saldoFicha_; }
    // How many times the last save had to try again after losing a race.
    int novasTentativas() const { return novasTentativas_; }

private:
    enum class Fim { Gravado, Saldo, Repetido, Esgotado, SemRegistro, Erro };
    // Locks the appropriation and the work or asset named, checks the balance, numbers (the typed number
    // when given) and inserts, retrying after a lost race.
    Fim numerarEInserir(Empenho& e, const QString* numeroDigitado);
    bool conferir(Empenho& e, EstadoEmpenho& estado);
    void inserir(Empenho& e, db::Transaction& t);
    Currency saldo(const Empenho& e, const QString& competencia, db::Transaction& t);

    db::Database& banco_;
    ContextoEmpenho ctx_;
    Currency saldoFicha_;
    int novasTentativas_ = 0;
    QString registroAusente_; // the refusal of a work or asset deleted meanwhile
};

// Leaving the date: false (after the first message that applies) when the
// focus must go back. Dates "dd/mm/aaaa" of the working context.
inline const QString kMsgDataEmpenhoInvalida = QStringLiteral("Informe uma data válida para o Empenho.");
inline const QString kMsgDataForaDaCompetencia = QStringLiteral("A data informada deve estar na competência ativa.");
inline const QString kMsgDataJaEnviadaTCE =
    QStringLiteral("Não é possível fazer despesas nesta data, pois as informações já foram geradas para o TCE.");
bool sairDataEmpenho(const QDate& data, const ContextoEmpenho& ctx, const QString& dataProcessamento,
                     const QString& dataEnvioTCE, const QDate& hoje = QDate::currentDate());
// The same test for the save: the first message that applies, empty when the date passes.
QString erroDataEmpenho(const QDate& data, const ContextoEmpenho& ctx, const QString& dataProcessamento,
                        const QString& dataEnvioTCE, const QDate& hoje = QDate::currentDate());
// Leaving the history: a warning under 100 characters (the save refuses it).
void sairHistoricoEmpenho(const QString& historico);
// Leaving the competência of reference (MMAAAA): false, after the message,
// when it is not six digits long (the focus stays).
inline const QString kMsgCompetenciaReferenciaInvalida =
    QStringLiteral("Informe o mês e ano a que esta despesa se referi.");
bool sairCompetenciaReferencia(const QString& mmaa);

// "&Alterar" only for a commitment dated after DataEnvioTCE ("dd/mm/aaaa").
inline const QString kMsgJaEnviadoTCE =
    QStringLiteral("Infomações já encaminhada para o TCE. Não é permitido alteração.");
bool alteracaoPermitida(const Empenho& e, const QString& dataEnvioTCE);

// What follows a successful save, in its order; the windows of the later
// steps are handed in (an empty one is skipped).
inline const QString kMsgEmpenhoLiquidado = QStringLiteral("Este empenho está LIQUIDADO ? ");
struct PassosAposGravar {
    std::function<void()> liquidarFolha;   // LiquidarEmpenhoFolha
    std::function<void()> abrirLiquidacao; // TFrmLiquidacao
    std::function<void()> imprimir;        // TFrmPrepararImpressao
    std::function<void()> pagar;           // TEXECaixaDespesaOrcamentaria
};
// Payroll commitments: elements 01, 03, 04, 05, 11, 13, 16, 34, and 08 with
// a sub-element other than 099.
bool empenhoDeFolha(const Empenho& e);
void aposGravarEmpenho(const Empenho& e, bool inclusao, bool multiplos, bool pagarAgora,
                       const PassosAposGravar& passos);

// The whole row as read from tbEmpenho (nullopt when the number is not there).
std::optional<Empenho> lerEmpenho(db::Database& banco, int nemp);

} // namespace tavrin
